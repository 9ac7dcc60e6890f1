// SIGTERM, SIGINT and SIGHUP end the engine at once, without the close
// question: the handlers only note the signal and the platforms report it.
#pragma once

namespace tallow {

/// Installs the handlers for SIGTERM, SIGINT and SIGHUP. Returns false when
/// the system refused one of them (that signal then keeps its default).
bool InstallQuitSignalHandlers();

/// True once one of those signals has arrived since the handlers were installed.
bool QuitSignalArrived();

}  // namespace tallow
