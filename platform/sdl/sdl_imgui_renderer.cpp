// ImGui on SDL_Renderer: triangles through SDL_RenderGeometryRaw.
#include "platform/sdl/sdl_imgui_renderer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace tallow {

// GetTexDataAsRGBA32 builds the atlas if it has not been built yet. The texture id is cleared
// before any check, so every nullptr return leaves the atlas without a stale id, and the id is set
// again only once the pixels are uploaded.
SDL_Texture* CreateFontTexture(SDL_Renderer* renderer, ImFontAtlas& atlas) {
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  atlas.SetTexID(nullptr);
  if (!pixels || width <= 0 || height <= 0) return nullptr;
  // RGBA32 names the byte order R, G, B, A, which is ImGui's.
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) {
    std::fprintf(stderr, "tallow: cannot make the menu font texture: %s\n", SDL_GetError());
    return nullptr;
  }
  // The pitch is four bytes per RGBA32 pixel, so a 512-pixel-wide atlas has rows of 2048 bytes.
  SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  atlas.SetTexID(static_cast<ImTextureID>(texture));
  return texture;
}

void RenderImGui(SDL_Renderer* renderer, const ImDrawData& data, const SDL_Rect* within) {
  int output_width = 0;
  int output_height = 0;
  SDL_GetRendererOutputSize(renderer, &output_width, &output_height);
  const ImVec2 offset = data.DisplayPos;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    const ImDrawVert* vertices = list.VtxBuffer.Data;
    const ImDrawIdx* indices = list.IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) {
        // ResetRenderState is a marker value, not a function, so it must never be called. Each
        // draw command sets its own clip rectangle anyway.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
        continue;
      }
      // ImGui's clip rectangles are in display coordinates; subtracting DisplayPos turns them into
      // output pixels, clamped to the output. For example, ClipRect (-5, 10, 900, 300) with
      // DisplayPos (0, 0) on an 800x600 output gives the clip {0, 10, 800, 290}.
      const float left = std::max(cmd.ClipRect.x - offset.x, 0.0f);
      const float top = std::max(cmd.ClipRect.y - offset.y, 0.0f);
      const float right = std::min(cmd.ClipRect.z - offset.x, static_cast<float>(output_width));
      const float bottom = std::min(cmd.ClipRect.w - offset.y, static_cast<float>(output_height));
      // A clip that is empty or lies wholly off the output draws nothing.
      if (right <= left || bottom <= top) continue;
      SDL_Rect clip{static_cast<int>(left), static_cast<int>(top),
                    static_cast<int>(right - left), static_cast<int>(bottom - top)};
      // Whole pixels first, then the part: its pixels come out as in a full frame.
      if (within && !SDL_IntersectRect(&clip, within, &clip)) continue;
      SDL_RenderSetClipRect(renderer, &clip);
      // The command's indices count from VtxOffset, so the vertex pointers start there and the
      // count runs to the end of the buffer.
      const ImDrawVert* first = vertices + cmd.VtxOffset;
      const auto* base = reinterpret_cast<const char*>(first);
      // ImGui's packed colour is R, G, B, A in memory, as SDL_Color is.
      SDL_RenderGeometryRaw(renderer, static_cast<SDL_Texture*>(cmd.GetTexID()),
                            reinterpret_cast<const float*>(base + offsetof(ImDrawVert, pos)),
                            sizeof(ImDrawVert),
                            reinterpret_cast<const SDL_Color*>(base + offsetof(ImDrawVert, col)),
                            sizeof(ImDrawVert),
                            reinterpret_cast<const float*>(base + offsetof(ImDrawVert, uv)),
                            sizeof(ImDrawVert), list.VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                            indices + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  // Clipping is switched off so that later drawing on this renderer is not cut to the last
  // command's rectangle.
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace tallow
