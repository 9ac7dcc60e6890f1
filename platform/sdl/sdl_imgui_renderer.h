// Draws ImGui frames with an SDL_Renderer (SDL_RenderGeometryRaw) and makes
// ImGui's font atlas one of its textures.
#pragma once

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct ImDrawData;
struct ImFontAtlas;

namespace tallow {

/// Builds `atlas` when needed and uploads it as a new texture, which becomes
/// the atlas's texture id. Returns nullptr (atlas id cleared) when the
/// renderer refuses it; the caller owns and destroys the texture.
SDL_Texture* CreateFontTexture(SDL_Renderer* renderer, ImFontAtlas& atlas);

/// Draws `data` over whatever the renderer holds, clipped as ImGui asks and,
/// when `within` is given, to that rectangle of the output as well. The
/// renderer's clip rectangle is off afterwards.
void RenderImGui(SDL_Renderer* renderer, const ImDrawData& data, const SDL_Rect* within = nullptr);

}  // namespace tallow
