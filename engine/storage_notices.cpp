// The texts of the notices about data that was not stored, and their once-only rule.
#include "engine/storage_notices.h"

#include <utility>

namespace tallow {

namespace {

// Short enough for the notice band's 48-pixel text.
const char* NoticeText(StoredData kind) {
  switch (kind) {
    case StoredData::ReadMarks: return "既読の記録を保存できません";
    case StoredData::Recollection: return "回想の記録を保存できません";
    case StoredData::Settings: return "設定を保存できません";
    case StoredData::kCount: break;
  }
  return "";
}

}  // namespace

void StorageNotices::Failed(StoredData kind) {
  bool& told = told_.at(static_cast<size_t>(kind));
  if (told) return;
  told = true;
  waiting_.emplace_back(NoticeText(kind));
  given_.emplace_back(NoticeText(kind));
}

std::vector<std::string> StorageNotices::TakeWaiting() { return std::exchange(waiting_, {}); }

}  // namespace tallow
