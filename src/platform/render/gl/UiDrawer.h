#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Matrix4x4.h"
#include "platform/kernel/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlStreamBuffer.h"
#include "platform/render/gl/TextLayout.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class Graphic;
class Image;
class Text;

/// Draws the 2D interface in screen pixels: images (simple, 9-sliced, filled in every method, with the
/// sprite atlas) and texts (signed-distance glyphs with outlines), batched into one buffer and drawn in
/// submission order with premultiplied alpha. Private to the renderer.
class UiDrawer {
public:
    UiDrawer() = default;
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;
    ~UiDrawer();

    /// Uses the renderer's sprite atlas and its texture (kept up to date by the renderer).
    bool Init(SpriteAtlas& atlas, GLuint atlas_texture, std::string& error);
    /// Starts a batch for a screen of this size (pixels).
    void Begin(int width, int height);
    /// A widget as its canvas shows it (colour, button tint, canvas groups' alpha).
    void DrawGraphic(const Graphic& graphic);
    /// Text in screen pixels: `box` is its rectangle (origin bottom-left), `size` pixels per em.
    void DrawText(std::string_view text, const Rect& box, float size, bool bold, TextAnchor anchor,
                  const Color& color, const Color& outline, bool outlined);
    /// A sprite stretched over a screen rectangle.
    void DrawSprite(std::string_view sprite, const Rect& box, const Color& color);
    /// Draws what was submitted since Begin (or the last Flush).
    void Flush();

    int quads() const { return mQuads; }
    int drawCalls() const { return mDrawCalls; }
    void ResetCounters() { mQuads = mDrawCalls = 0; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t color[4];
        uint8_t outline[4];
        float mode, outlineWidth;
    };
    struct Corner {
        Vector2 position;
        Vector2 uv;
    };

    void DrawImage(const Image& image, const Matrix4x4& to_screen, const Rect& rect, const Color& color);
    void DrawLabel(const Text& text, const Matrix4x4& to_screen, const Rect& rect, const Color& color);
    void Triangle(const Corner& a, const Corner& b, const Corner& c, const Color& color);
    void Quad(const Corner& bl, const Corner& tl, const Corner& tr, const Corner& br, const Color& color);
    void Glyphs(const std::vector<PlacedGlyph>& glyphs, const Matrix4x4& to_screen, Vector2 origin,
                const Color& color, const Color& outline, float outline_width);
    void UploadFont();

    SpriteAtlas* mAtlas = nullptr;
    FontAtlas mFonts;
    bool mFontsOk = false;
    GlProgram mProgram;
    GlStreamBuffer mBuffer;
    GLuint mAtlasTexture = 0, mFontTexture = 0;  // the atlas texture is the renderer's
    std::vector<Vertex> mVertices;
    std::vector<PlacedGlyph> mGlyphScratch;
    int mWidth = 1, mHeight = 1;
    int mQuads = 0, mDrawCalls = 0;
    // Set while a glyph quad is written: its mode and outline go into the vertices.
    float mMode = 0.0f, mOutlineWidth = 0.0f;
    Color mOutlineColor;
};

}  // namespace platform
