/*
 * Collects the 2D interface as triangles in screen pixels and draws them in one batch. After Init,
 * Begin sets the screen size and empties the batch, the Draw methods append to it, and Flush
 * uploads new glyphs and draws the whole in the order it was added. Images and text share one
 * shader and one vertex format: the current mode and outline are members that Triangle copies into
 * each vertex, so sprites and glyphs can alternate without splitting the batch.
 */
#include "platform/render/gl/UiDrawer.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Mathf.h"
#include "platform/kernel/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {
namespace {

// Positions arrive in pixels with y up and are mapped to -1..1: x = 480 on a screen 1920 wide
// gives -0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec2 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Premultiplied output: sprites are tinted, glyphs are cut from their distance field with an outline
// grown outwards from the shape.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec2 vParams;
uniform sampler2D uAtlas;
uniform sampler2D uFont;
out vec4 frag;
void main() {
    if (vParams.x < 0.5) {
        vec4 c = texture(uAtlas, vUv) * vColor;
        frag = vec4(c.rgb * c.a, c.a);
        return;
    }
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    float fill = smoothstep(0.5 - w, 0.5 + w, d) * vColor.a;
    float edge = 0.5 - vParams.y;
    float outline = vParams.y > 0.0 ? smoothstep(edge - w, edge + w, d) * vOutline.a : 0.0;
    float oa = outline * (1.0 - fill);
    frag = vec4(vColor.rgb * fill + vOutline.rgb * oa, fill + oa);
}
)";

// Clamps and then rounds to the nearest step, so 0.5 becomes 128 and values beyond 1 cannot wrap
// around.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The clockwise sweep of a radial fill: where it turns about (normalized in the rectangle) and from which
// angle (degrees, counter-clockwise from +x) over how many degrees.
struct Sweep {
    Vector2 pivot;
    float start;
    // Negative when the sweep runs counter-clockwise.
    float extent;
};

// The origin is masked to 0..3, so any value picks a valid table entry.
Sweep RadialSweep(FillMethod method, int origin, bool clockwise) {
    Sweep s{{0.5f, 0.5f}, 0.0f, 360.0f};
    switch (method) {
        case FillMethod::Radial90: {
            // The pivot is a corner, and the quarter turn runs from one adjoining side to the
            // other: origin 0 starts upwards at the bottom-left and ends pointing right.
            static const Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float starts[4] = {90, 0, -90, 180};
            s = {pivots[origin & 3], starts[origin & 3], 90.0f};
            break;
        }
        case FillMethod::Radial180: {
            // The pivot is the middle of a side, with the half turn covering everything on its
            // inner side.
            static const Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float starts[4] = {180, 90, 0, -90};
            s = {pivots[origin & 3], starts[origin & 3], 180.0f};
            break;
        }
        default: {
            // Turns about the centre, starting from the bottom, right, top or left.
            static const float starts[4] = {-90, 0, 90, 180};
            s = {{0.5f, 0.5f}, starts[origin & 3], 360.0f};
            break;
        }
    }
    if (!clockwise) {
        // The same wedge grown from the other end.
        s.start -= s.extent;
        // For example start 90 with extent 90 becomes start 0 with extent -90, which then grows
        // from 0 up to 90.
        s.extent = -s.extent;
    }
    return s;
}

// Where a ray from `p` (normalized) at `degrees` leaves the unit square, measured in a w x h rectangle.
Vector2 RayExit(Vector2 p, float degrees, float w, float h) {
    // The angle is meant in real proportions, so each direction component is divided by the side
    // it runs along. The nearest side hit gives t: from the centre at 0 degrees with w = 200, dx
    // is 0.005, t is 100 and the exit is (1, 0.5). Components under 1e-9 are left out to avoid
    // dividing by zero.
    const float a = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(a) / std::max(w, 1e-4f), dy = std::sin(a) / std::max(h, 1e-4f);
    float t = 1e9f;
    if (dx > 1e-9f) t = std::min(t, (1 - p.x) / dx);
    if (dx < -1e-9f) t = std::min(t, -p.x / dx);
    if (dy > 1e-9f) t = std::min(t, (1 - p.y) / dy);
    if (dy < -1e-9f) t = std::min(t, -p.y / dy);
    return {Mathf::Clamp01(p.x + dx * t), Mathf::Clamp01(p.y + dy * t)};
}

}  // namespace

// The OpenGL context must still be current here. The texture is 0 if Init never got as far as
// making it.
UiDrawer::~UiDrawer() {
    if (mFontTexture) glDeleteTextures(1, &mFontTexture);
}

// Only a shader failure makes this fail. When the fonts cannot be loaded, the error is logged and
// the interface goes on without text.
bool UiDrawer::Init(SpriteAtlas& atlas, GLuint atlas_texture, std::string& error) {
    mAtlas = &atlas;
    mAtlasTexture = atlas_texture;
    if (!mProgram.Build("ui", kVertex, kFragment, error)) return false;
    std::string font_error;
    mFontsOk = mFonts.Load(font_error);
    if (!mFontsOk) Log::Error("Renderer: {}; texts are not drawn", font_error);

    // These entries must agree with the attribute locations 0 to 4 in kVertex. The colours are
    // bytes that the shader reads as 0..1.
    mBuffer.Create(sizeof(Vertex), {{0, 2, GL_FLOAT, offsetof(Vertex, x)},
                                    {1, 2, GL_FLOAT, offsetof(Vertex, u)},
                                    {2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color), true},
                                    {3, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, outline), true},
                                    {4, 2, GL_FLOAT, offsetof(Vertex, mode)}});

    int first = 0, last = 0;
    glGenTextures(1, &mFontTexture);
    glBindTexture(GL_TEXTURE_2D, mFontTexture);
    // Rows of one-byte texels are packed without padding, whereas OpenGL assumes rows aligned to 4
    // bytes by default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 mFonts.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The whole atlas has just been uploaded, so the rows marked as changed are taken and dropped.
    mFonts.TakeDirtyRows(first, last);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// The size is at least 1 because the vertex shader divides by it.
void UiDrawer::Begin(int width, int height) {
    mWidth = std::max(1, width);
    mHeight = std::max(1, height);
    mVertices.clear();
}

// Mode and outline come from the members, so they must be set before the call. The order of the
// corners is free, since Flush turns face culling off.
void UiDrawer::Triangle(const Corner& a, const Corner& b, const Corner& c, const Color& color) {
    const Vertex base{
        0,
        0,
        0,
        0,
        {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)},
        {Byte(mOutlineColor.r), Byte(mOutlineColor.g), Byte(mOutlineColor.b), Byte(mOutlineColor.a)},
        mMode,
        mOutlineWidth};
    for (const Corner* k : {&a, &b, &c}) {
        Vertex v = base;
        v.x = k->position.x;
        v.y = k->position.y;
        v.u = k->uv.x;
        v.v = k->uv.y;
        mVertices.push_back(v);
    }
}

void UiDrawer::Quad(const Corner& bl, const Corner& tl, const Corner& tr, const Corner& br,
                    const Color& color) {
    Triangle(bl, tl, tr, color);
    Triangle(bl, tr, br, color);
    // Counts shapes for the statistics, not triangles: a sliced image adds nine, a radial fill
    // one.
    ++mQuads;
}

void UiDrawer::DrawGraphic(const Graphic& graphic) {
    const RectTransform* rt = graphic.rectTransform();
    if (!rt) return;
    Color color = graphic.color();
    // Replaces the graphic's own alpha rather than multiplying it.
    color.a = graphic.effectiveAlpha();
    // A button tints its own graphic by its state.
    if (const Button* button = graphic.gameObject().GetComponent<Button>();
        button && button->targetGraphic() == &graphic)
        color = Multiply(color, button->currentTint());
    // Tested after the button's tint, which can make the graphic invisible too.
    if (color.a <= 0.002f) return;
    // For interface objects the world matrix leads straight to screen pixels.
    const Matrix4x4 to_screen = graphic.transform().localToWorldMatrix();
    const Rect rect = rt->rect();
    // Any other kind of graphic adds nothing to the batch.
    if (const auto* image = dynamic_cast<const Image*>(&graphic))
        DrawImage(*image, to_screen, rect, color);
    else if (const auto* text = dynamic_cast<const Text*>(&graphic))
        DrawLabel(*text, to_screen, rect, color);
}

void UiDrawer::DrawImage(const Image& image, const Matrix4x4& to_screen, const Rect& rect,
                         const Color& color) {
    // An image without a sprite becomes a plain rectangle in its colour.
    const SpriteRegion& r = image.sprite().empty() ? mAtlas->White() : mAtlas->Find(image.sprite());
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    Rect box = rect;
    // Fits the sprite's proportions into the rectangle and centres it: a square sprite in a 200 x
    // 100 box becomes 100 wide and moves 50 to the right. Sliced images are left out because they
    // are meant to stretch.
    if (image.preserveAspect() && r.width > 0 && r.height > 0 && image.type() != ImageType::Sliced) {
        const float aspect = static_cast<float>(r.width) / r.height;
        if (box.width / box.height > aspect) {
            const float w = box.height * aspect;
            box.x += (box.width - w) * 0.5f;
            box.width = w;
        } else {
            const float h = box.width / aspect;
            box.y += (box.height - h) * 0.5f;
            box.height = h;
        }
    }
    // (s, t) in the box -> a corner on the screen and in the sprite.
    auto at = [&](float s, float t, float us, float vt) {
        const Vector3 p = to_screen.MultiplyPoint({box.x + box.width * s, box.y + box.height * t, 0.0f});
        return Corner{{p.x, p.y}, {r.u0 + (r.u1 - r.u0) * us, r.v0 + (r.v1 - r.v0) * vt}};
    };
    auto plain = [&](float s, float t) { return at(s, t, s, t); };

    if (image.type() == ImageType::Filled) {
        const float f = image.fillAmount();
        if (f <= 0.0f) return;
        const FillMethod method = image.fillMethod();
        if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
            float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
            const bool from_start = image.fillOrigin() == 0;
            // Refers to the one edge that moves. At f = 0.3 a horizontal fill from the start sets
            // s1 to 0.3, from the other end s0 to 0.7. Position and texture use the same numbers,
            // so the sprite is cropped and not squeezed.
            float& a = method == FillMethod::Horizontal ? (from_start ? s1 : s0) : (from_start ? t1 : t0);
            a = from_start ? f : 1.0f - f;
            Quad(plain(s0, t0), plain(s0, t1), plain(s1, t1), plain(s1, t0), color);
            return;
        }
        // A complete fill needs no fan; one quad covers it.
        if (f >= 1.0f) {
            Quad(plain(0, 0), plain(0, 1), plain(1, 1), plain(1, 0), color);
            return;
        }
        const Sweep sweep = RadialSweep(method, image.fillOrigin(), image.fillClockwise());
        // The wedge from the sweep's start over f of its extent, clockwise (negative degrees).
        const float from = sweep.start, to = sweep.start - sweep.extent * f;
        // The fan needs a vertex at both ends of the wedge and at each corner of the box between
        // them, otherwise its straight edges would cut the corners off.
        std::vector<float> angles{from};
        const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float lo = std::min(from, to), hi = std::max(from, to);
        for (const Vector2& c : corners) {
            const Vector2 d{(c.x - sweep.pivot.x) * box.width, (c.y - sweep.pivot.y) * box.height};
            // A corner that is itself the pivot has no direction.
            if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) continue;
            float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
            // atan2 answers within -180..180, but a sweep can reach down to -450, so the same
            // corner is tried at several full turns. The strict comparison keeps out corners that
            // coincide with an end.
            for (float k : {-720.0f, -360.0f, 0.0f, 360.0f})
                if (a + k > lo && a + k < hi) angles.push_back(a + k);
        }
        angles.push_back(to);
        // Sorted in the direction of the sweep, so that neighbours bound one triangle. A square
        // turning clockwise from 90 at half fill has angles 90, 45, -45 and -90: three triangles
        // that cover the right half.
        std::sort(angles.begin(), angles.end(), [&](float x, float y) { return from > to ? x > y : x < y; });
        const Corner pivot = plain(sweep.pivot.x, sweep.pivot.y);
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            const Vector2 a = RayExit(sweep.pivot, angles[i], box.width, box.height);
            const Vector2 b = RayExit(sweep.pivot, angles[i + 1], box.width, box.height);
            Triangle(pivot, plain(a.x, a.y), plain(b.x, b.y), color);
        }
        ++mQuads;
        return;
    }

    // Frames always stretch by their border, so panels of any size keep round corners.
    if (!r.sliced()) {
        Quad(plain(0, 0), plain(0, 1), plain(1, 1), plain(1, 0), color);
        return;
    }
    // Nine pieces: corners keep the sprite's pixels (shrunk together when the box is too small).
    const float l = r.border[0], b = r.border[1], rr = r.border[2], t = r.border[3];
    // One factor for both axes keeps the corners in shape: borders of 20 + 20 in a box 30 wide
    // give 0.75, so each takes 15 and the middle vanishes.
    const float k =
        std::min({1.0f, box.width / std::max(l + rr, 1e-3f), box.height / std::max(b + t, 1e-3f)});
    // The cuts in the box use the shrunken border, those in the sprite the full one. A border of
    // 20 falls at 0.2 of a box 100 wide, but at 0.3125 of a sprite 64 wide.
    const float s[4] = {0, l * k / box.width, 1 - rr * k / box.width, 1};
    const float tt[4] = {0, b * k / box.height, 1 - t * k / box.height, 1};
    const float us[4] = {0, l / r.width, 1 - rr / r.width, 1};
    const float vt[4] = {0, b / r.height, 1 - t / r.height, 1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            Quad(at(s[x], tt[y], us[x], vt[y]), at(s[x], tt[y + 1], us[x], vt[y + 1]),
                 at(s[x + 1], tt[y + 1], us[x + 1], vt[y + 1]), at(s[x + 1], tt[y], us[x + 1], vt[y]), color);
}

// Switches the batch to glyph mode for these quads only. `origin` moves the layout, which counts
// from the box's lower left corner, to where the box lies.
void UiDrawer::Glyphs(const std::vector<PlacedGlyph>& glyphs, const Matrix4x4& to_screen, Vector2 origin,
                      const Color& color, const Color& outline, float outline_width) {
    mMode = 1.0f;
    mOutlineWidth = outline_width;
    mOutlineColor = outline;
    for (const PlacedGlyph& g : glyphs) {
        auto at = [&](float x, float y, float u, float v) {
            const Vector3 p = to_screen.MultiplyPoint({origin.x + x, origin.y + y, 0.0f});
            return Corner{{p.x, p.y}, {u, v}};
        };
        const Glyph& q = *g.glyph;
        // Atlas rows run down from the glyph's top.
        Quad(at(g.x0, g.y0, q.u0, q.v1), at(g.x0, g.y1, q.u0, q.v0), at(g.x1, g.y1, q.u1, q.v0),
             at(g.x1, g.y0, q.u1, q.v1), color);
    }
    // Back to sprite mode, or the next image would be sampled from the font texture.
    mMode = 0.0f;
    mOutlineWidth = 0.0f;
    mOutlineColor = Color::clear();
}

void UiDrawer::DrawLabel(const Text& text, const Matrix4x4& to_screen, const Rect& rect, const Color& color) {
    if (!mFontsOk || text.text().empty()) return;
    const FontFace face = text.bold() ? FontFace::Bold : FontFace::Regular;
    const float size = static_cast<float>(text.fontSize());
    TextLayout::Layout(mFonts, face, text.text(), size, rect.width, rect.height, text.alignment(),
                       mGlyphScratch);
    Color outline = text.outlineColor();
    // The outline fades along with the text.
    outline.a *= color.a;
    // Measured in units of the distance field, where the glyph's edge lies at 0.5. The cap of 0.42
    // keeps the shader's outer threshold at 0.08 or more, above the empty background.
    const float width = text.outline()
                            ? std::min(0.42f, 0.085f * FontAtlas::kBasePixels * FontAtlas::kDistancePerPixel)
                            : 0.0f;
    Glyphs(mGlyphScratch, to_screen, {rect.x, rect.y}, color, outline, width);
}

// The box is already in screen pixels, so no transform applies. Unlike in DrawLabel, the outline's
// alpha is used as given, and a caller that fades the text has to fade it as well.
void UiDrawer::DrawText(std::string_view text, const Rect& box, float size, bool bold, TextAnchor anchor,
                        const Color& color, const Color& outline, bool outlined) {
    if (!mFontsOk || text.empty() || color.a <= 0.002f) return;
    const FontFace face = bold ? FontFace::Bold : FontFace::Regular;
    TextLayout::Layout(mFonts, face, text, size, box.width, box.height, anchor, mGlyphScratch);
    const float width =
        outlined ? std::min(0.42f, 0.1f * FontAtlas::kBasePixels * FontAtlas::kDistancePerPixel) : 0.0f;
    Glyphs(mGlyphScratch, Matrix4x4::identity(), {box.x, box.y}, color, outline, width);
}

// Stretches the sprite over the whole box, without regard to its proportions or border.
void UiDrawer::DrawSprite(std::string_view sprite, const Rect& box, const Color& color) {
    const SpriteRegion& r = mAtlas->Find(sprite);
    auto at = [&](float s, float t) {
        return Corner{{box.x + box.width * s, box.y + box.height * t},
                      {r.u0 + (r.u1 - r.u0) * s, r.v0 + (r.v1 - r.v0) * t}};
    };
    Quad(at(0, 0), at(0, 1), at(1, 1), at(1, 0), color);
}

void UiDrawer::UploadFont() {
    int first = 0, last = 0;
    // This setting belongs to the whole context, so it is set again before each upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mFonts.TakeDirtyRows(first, last)) {
        glBindTexture(GL_TEXTURE_2D, mFontTexture);
        // Sends full rows from `first` up to but not including `last`; at one byte per texel, the
        // data starts at first * kSize.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontAtlas::kSize, last - first, GL_RED, GL_UNSIGNED_BYTE,
                        mFonts.pixels().data() + static_cast<size_t>(first) * FontAtlas::kSize);
    }
}

void UiDrawer::Flush() {
    if (mVertices.empty()) return;
    // Laying out text can add glyphs to the atlas, so they must reach the texture before the batch
    // that shows them is drawn.
    UploadFont();
    mProgram.Use();
    glUniform2f(mProgram.Uniform("uScreen"), static_cast<float>(mWidth), static_cast<float>(mHeight));
    glUniform1i(mProgram.Uniform("uAtlas"), 0);
    glUniform1i(mProgram.Uniform("uFont"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mAtlasTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mFontTexture);
    // Leaves unit 0 active, so that later texture binds do not land on the font's unit.
    glActiveTexture(GL_TEXTURE0);
    // Without a depth test, later triangles cover earlier ones, and the order of the Draw calls
    // decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Matches the fragment shader, whose colours are already multiplied by alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mBuffer.DrawTriangles(mVertices.data(), mVertices.size());
    ++mDrawCalls;
    // The triangles are spent; anything added from here on belongs to the next Flush.
    mVertices.clear();
}

}  // namespace platform
