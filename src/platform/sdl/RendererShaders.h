/*
 * Holds the GLSL text as string constants in vertex and fragment pairs, where each out of a vertex
 * shader must match an in of its partner by name, type and flat qualifier. The three world-space
 * fragment shaders take in the fog function by joining string literals, and the macro is undefined
 * at the end so that it does not reach the including files. The UI pair uses neither fog nor a
 * matrix and works in pixels. All four write colour that is not multiplied by alpha, which suits
 * blending by source alpha. In each string the #version directive has to come first.
 */
#pragma once
// GLSL ES 3.00 sources of the renderer's four programs: lit instanced meshes, particle billboards,
// world-space glyphs and the UI. Attribute locations are fixed here and matched by Renderer.cpp.
namespace platform::sdl::shaders {

// Linear fog as RenderSettings::FogFactor computes it: u_fog = (start, end, on).
#define GAME_FOG_GLSL                                                                   \
    "uniform vec3 u_fog;\n"                                                             \
    "float FogFactor(float dist) {\n"                                                   \
    "    if (u_fog.z < 0.5) return 0.0;\n"                                              \
    "    if (u_fog.y <= u_fog.x) return dist >= u_fog.y ? 1.0 : 0.0;\n"                 \
    "    return clamp((dist - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);\n"             \
    "}\n"

// Locations 2 to 6 follow the field order of MeshInstance. The three dot products apply the matrix
// by rows, and the transpose gives its columns, whose squared lengths are the squared axis scales.
// With scale (2, 1, 1) the normal direction (1, 1, 0) becomes (0.25, 1, 0) and then (0.5, 1, 0),
// which is perpendicular to the stretched surface; the floor of 1e-8 avoids dividing by zero on a
// flattened axis. Paint with alpha 1 multiplies the instance colour, capped at 1, and alpha 0
// replaces it and removes the glow, but transparency still comes from the instance.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_row0;
layout(location = 3) in vec4 i_row1;
layout(location = 4) in vec4 i_row2;
layout(location = 5) in vec4 i_color;
layout(location = 6) in vec4 i_emission;
layout(location = 7) in vec4 a_paint;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_emission;
void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 world = vec3(dot(i_row0, p), dot(i_row1, p), dot(i_row2, p));
    // Normals by the inverse transpose of rotation * scale: divide by the squared axis scales.
    mat3 m = transpose(mat3(i_row0.xyz, i_row1.xyz, i_row2.xyz));
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_normal = m * (a_normal / max(s2, vec3(1e-8)));
    v_world = world;
    // The paint shades the instance colour, or (alpha 0) is a colour of its own that does not glow.
    v_color = vec4(mix(a_paint.rgb, min(i_color.rgb * a_paint.rgb, vec3(1.0)), a_paint.a), i_color.a);
    v_emission = i_emission.rgb * a_paint.a;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// The normal is normalised here because the vertex shader leaves its length open and interpolation
// changes it. u_lightDir is the way the light travels, hence the minus sign. The ambient factor is
// 1.1 for a face pointing up, 0.95 for a wall and 0.8 for one pointing down. Fog is mixed in after
// the emission, so glowing parts fade too, and it leaves alpha alone. It uses the distance to the
// eye rather than depth, so turning the camera does not change it: with start 20 and end 60, a
// point 30 units away is a quarter fog.
inline constexpr const char* kMeshFragment = "#version 300 es\n"
                                             "precision highp float;\n" GAME_FOG_GLSL R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_emission;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_eye;
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_lightDir), 0.0);
    // The ambient light is a little stronger from above, so the sides away from the sun keep their shape.
    float sky = 0.5 + 0.5 * n.y;
    vec3 light = u_ambient * (0.8 + 0.3 * sky) + u_lightColor * diffuse * 0.75;
    vec3 c = v_color.rgb * light + v_emission;
    float f = FogFactor(length(v_world - u_eye));
    o_color = vec4(mix(c, u_fogColor, f), v_color.a);
}
)";

// Spreads the quad along the camera's right and up axes, so it stays parallel to the picture
// whatever the view. With corners from -0.5 to 0.5 the size is the full width: size 0.2 moves the
// corner (0.5, 0.5) by 0.1 right and 0.1 up. Doubling the corner makes v_corner run from -1 to 1,
// so the disc of radius 1 that the fragment shader cuts out just touches the sides. The two scales
// depend on each other, and changing the corner range means changing both. The fog distance is
// taken at the corners and interpolated.
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_positionSize;
layout(location = 2) in vec4 i_color;
uniform mat4 u_viewProj;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_eye;
out vec2 v_corner;
out vec4 v_color;
out float v_dist;
void main() {
    vec3 world = i_positionSize.xyz + (u_right * a_corner.x + u_up * a_corner.y) * i_positionSize.w;
    v_corner = a_corner * 2.0;
    v_color = i_color;
    v_dist = length(world - u_eye);
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// The disc is solid up to radius 0.75 and fades to nothing at 1; the corners of the quad beyond
// that are discarded. The core is mixed with up to 35% white, falling to none at half the radius,
// so pure red shows as (1, 0.35, 0.35) in the middle and gets 17.5% white at radius 0.25. Fog
// changes the colour but not the alpha, so a particle deep in the fog remains a disc of fog colour
// instead of turning see-through.
inline constexpr const char* kParticleFragment = "#version 300 es\n"
                                                 "precision highp float;\n" GAME_FOG_GLSL R"(
in vec2 v_corner;
in vec4 v_color;
in float v_dist;
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
    float r = length(v_corner);
    float a = 1.0 - smoothstep(0.75, 1.0, r);
    if (a <= 0.0) discard;
    // A brighter core makes sparks and confetti read as light rather than as flat dots.
    vec3 c = mix(v_color.rgb, vec3(1.0), 0.35 * (1.0 - smoothstep(0.0, 0.5, r)));
    o_color = vec4(mix(c, u_fogColor, FogFactor(v_dist)), v_color.a * a);
}
)";

// Locations 1 to 7 follow the field order of WorldGlyphInstance. The corner, from 0 to 1, chooses
// between the two ends of both the rect and the uv, so (0, 0) pairs x0, y0 with u0, v0; the two
// must keep using the same corner or the glyph would be mirrored. Positions in the rect are in em
// and the axes carry the world size: an axisX of (2, 0, 0) puts local x 0.5 one unit from the
// origin. The params are flat because they hold an atlas layer and thresholds that must not be
// interpolated.
inline constexpr const char* kGlyphVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_origin;
layout(location = 2) in vec4 i_axisX;
layout(location = 3) in vec4 i_axisY;
layout(location = 4) in vec4 i_rect;
layout(location = 5) in vec4 i_uv;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_params;
uniform mat4 u_viewProj;
uniform vec3 u_eye;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_params;
out float v_dist;
void main() {
    vec2 local = mix(i_rect.xy, i_rect.zw, a_corner);
    vec3 world = i_origin.xyz + i_axisX.xyz * local.x + i_axisY.xyz * local.y;
    v_uv = mix(i_uv.xy, i_uv.zw, a_corner);
    v_color = i_color;
    v_params = i_params;
    v_dist = length(world - u_eye);
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// The atlas value d grows toward the inside of a stroke. fwidth ties the soft edge to the screen's
// pixels, so text stays crisp at any distance, and the floor of 0.002 keeps the two smoothstep
// limits apart. With edge 0.46 and outline width 0.16 the outline begins at 0.30. Where text
// covers 0.5 over an outline of 0.55, the joint alpha is 0.775 and the colour is scaled by 0.5 /
// 0.775, about 0.65, which is the text laid over black without premultiplying. The discard comes
// before that division, so a is never zero there.
inline constexpr const char* kGlyphFragment = "#version 300 es\n"
                                              "precision highp float;\n"
                                              "precision highp sampler2DArray;\n" GAME_FOG_GLSL R"(
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_params;
in float v_dist;
uniform sampler2DArray u_atlas;
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
    float d = texture(u_atlas, vec3(v_uv, v_params.x)).r;
    float w = max(fwidth(d) * 0.75, 0.002);
    float edge = v_params.y;
    float at = smoothstep(edge - w, edge + w, d) * v_color.a;
    float ao = smoothstep(edge - v_params.z - w, edge - v_params.z + w, d) * v_params.w * v_color.a;
    float a = at + ao * (1.0 - at);
    if (a <= 0.003) discard;
    vec3 c = v_color.rgb * at / a;  // text over a black outline
    o_color = vec4(mix(c, u_fogColor, FogFactor(v_dist)), a);
}
)";

// Maps pixels counted from the bottom left to clip space: in a 1280 by 720 viewport (640, 360)
// lands on (0, 0). For sprites the uv must run from 0 to 1 across the quad, since the fragment
// shader multiplies it by the size to get pixels; for glyphs, shape 15, it is the atlas position.
// The y of a_shape is a glyph's edge threshold but a switch in shapes 11, 12 and 19. a_fill holds
// fraction, origin, direction and an on flag: fraction 0.25 from origin 0 keeps the lower right
// quarter, or the lower left with the direction flag set. Glyphs return before that step.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_size;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_color2;
layout(location = 5) in vec4 a_shape;
layout(location = 6) in vec4 a_fill;
uniform vec2 u_viewport;
out vec2 v_uv;
out vec2 v_size;
out vec4 v_color;
out vec4 v_color2;
flat out vec4 v_shape;
flat out vec4 v_fill;
void main() {
    v_uv = a_uv;
    v_size = a_size;
    v_color = a_color;
    v_color2 = a_color2;
    v_shape = a_shape;
    v_fill = a_fill;
    gl_Position = vec4(a_position / u_viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shape numbers are UiShape's.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DArray;
in vec2 v_uv;
in vec2 v_size;
in vec4 v_color;
in vec4 v_color2;
flat in vec4 v_shape;
flat in vec4 v_fill;
uniform sampler2DArray u_atlas;
out vec4 o_color;

float Box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float Cover(float d) { return clamp(0.5 - d, 0.0, 1.0); }
// Non-premultiplied "top over bottom".
vec4 Over(vec4 top, vec4 bottom) {
    float a = top.a + bottom.a * (1.0 - top.a);
    if (a <= 0.0) return vec4(0.0);
    return vec4((top.rgb * top.a + bottom.rgb * bottom.a * (1.0 - top.a)) / a, a);
}
// The point p seen from a shape turned by a radians counter-clockwise.
vec2 Rot(vec2 p, float a) {
    float c = cos(a), s = sin(a);
    return vec2(c * p.x + s * p.y, -s * p.x + c * p.y);
}
// Signed distance to a triangle, negative inside.
float Tri(vec2 p, vec2 a, vec2 b, vec2 c) {
    float d = min(Segment(p, a, b), min(Segment(p, b, c), Segment(p, c, a)));
    float e0 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    float e1 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    float e2 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    bool inside = (e0 >= 0.0 && e1 >= 0.0 && e2 >= 0.0) || (e0 <= 0.0 && e1 <= 0.0 && e2 <= 0.0);
    return inside ? -d : d;
}
// Signed distance to a five-pointed star with a tip straight up: tips at radius R, notches at ri.
float Star(vec2 p, float R, float ri) {
    float sector = 6.2831853 / 5.0;
    float a = atan(p.x, p.y);  // 0 toward the top tip
    a = mod(a + 0.5 * sector, sector) - 0.5 * sector;
    vec2 f = length(p) * vec2(sin(abs(a)), cos(a));  // folded onto the right half of the top point
    vec2 tip = vec2(0.0, R);
    vec2 notch = ri * vec2(sin(0.5 * sector), cos(0.5 * sector));
    vec2 e = notch - tip, w = f - tip;
    float d = Segment(f, tip, notch);
    return e.x * w.y - e.y * w.x < 0.0 ? -d : d;
}
// The colour of a mark on a shape of colour c: the accent, or a dark shade of c when c is too light for
// a white mark to show.
vec4 Mark(vec3 c) {
    bool light = dot(c, vec3(0.3, 0.59, 0.11)) > 0.7;
    return light ? vec4(c * 0.32, v_color2.a) : v_color2;
}
// A chunky arrow pointing to +x, in units of the shorter side.
float Arrow(vec2 a) {
    float head = Tri(a, vec2(0.0, 0.33), vec2(0.0, -0.33), vec2(0.38, 0.0));
    float shaft = Box(a - vec2(-0.17, 0.0), vec2(0.2, 0.12), 0.0);
    return min(head, shaft) - 0.035;
}
// A white symbol (distance ds in pixels) on a round badge of the accent colour.
vec4 Badge(vec2 p, float m, float ds) {
    float R = 0.5 * m;
    float r = length(p);
    vec4 badge = vec4(mix(v_color2.rgb * 0.75, v_color2.rgb, Cover(r - R * 0.9)), v_color2.a * Cover(r - R));
    return Over(vec4(v_color.rgb, v_color.a * Cover(ds)), badge);
}

void main() {
    int shape = int(v_shape.x + 0.5);
    if (shape == 15) {
        float d = texture(u_atlas, vec3(v_uv, v_shape.z)).r;
        float w = max(fwidth(d) * 0.75, 0.002);
        float edge = v_shape.y;
        float at = smoothstep(edge - w, edge + w, d) * v_color.a;
        float ao = smoothstep(edge - v_shape.w - w, edge - v_shape.w + w, d) * v_color2.a;
        vec4 c = Over(vec4(v_color.rgb, at), vec4(v_color2.rgb, ao));
        if (c.a <= 0.003) discard;
        o_color = c;
        return;
    }
    vec2 halfSize = 0.5 * v_size;
    vec2 p = v_uv * v_size - halfSize;  // pixels from the centre, y up
    float m = min(v_size.x, v_size.y);
    vec2 q = p / m;                     // the same in units of the shorter side
    vec4 col = v_color;
    vec4 res = col;

    if (shape == 1) {
        res.a *= Cover(Box(p, halfSize, 0.18 * m));
    } else if (shape == 2) {
        res.a *= Cover(Box(p, halfSize, 0.5 * m));
    } else if (shape == 3) {
        // Button: a face over a darker lip along the bottom edge, lighter toward the top.
        float r = min(0.32 * m, 30.0);
        float lip = max(0.09 * v_size.y, 3.0);
        float outer = Box(p, halfSize, r);
        float face = Box(p - vec2(0.0, lip * 0.5), halfSize - vec2(0.0, lip * 0.5), r);
        vec3 faceColor = mix(col.rgb, vec3(1.0), 0.14 * smoothstep(-halfSize.y, halfSize.y, p.y));
        float gloss = 0.10 * step(halfSize.y * 0.35, p.y) * Cover(face + lip);
        res = Over(vec4(mix(faceColor, vec3(1.0), gloss), col.a * Cover(face)), vec4(col.rgb * 0.66, col.a * Cover(outer)));
    } else if (shape == 4) {
        // Panel: rounded, slightly lighter at the top, with a light rim.
        float r = clamp(0.07 * m, 10.0, 0.5 * m);
        float d = Box(p, halfSize, r);
        vec3 c = col.rgb * mix(0.88, 1.06, v_uv.y);
        float rim = Cover(abs(d + 3.0) - 1.5);
        res = vec4(mix(c, vec3(1.0), 0.22 * rim), col.a * Cover(d));
    } else if (shape == 5) {
        float r = length(p), R = 0.5 * m;
        res = vec4(mix(col.rgb * 0.78, col.rgb, Cover(r - R * 0.8)), col.a * Cover(r - R));
    } else if (shape == 6) {
        // Coin: darker rim, face with an engraved ring, and a highlight to the top-left.
        float r = length(p), R = 0.5 * m;
        vec3 c = mix(col.rgb * vec3(0.78, 0.6, 0.25), col.rgb, Cover(r - R * 0.82));
        c = mix(c, col.rgb * vec3(0.85, 0.68, 0.3), Cover(abs(r - R * 0.6) - R * 0.05));
        float glint = Cover(length(p - vec2(-0.25, 0.25) * m) - R * 0.22);
        c = mix(c, vec3(1.0), 0.55 * glint);
        res = vec4(c, col.a * Cover(r - R));
    } else if (shape == 7) {
        // Gift: a box and a lid crossed by a ribbon, a bow on top.
        float body = Box(p - vec2(0.0, -0.12) * m, vec2(0.38, 0.3) * m, 0.05 * m);
        float lid = Box(p - vec2(0.0, 0.2) * m, vec2(0.44, 0.1) * m, 0.04 * m);
        float box = min(body, lid);
        float ribbon = max(abs(p.x) - 0.07 * m, box);
        float bow = min(length(p - vec2(-0.12, 0.36) * m), length(p - vec2(0.12, 0.36) * m)) - 0.1 * m;
        vec4 c = vec4(col.rgb * mix(0.85, 1.0, Cover(lid)), col.a * Cover(box));
        c = Over(vec4(v_color2.rgb, v_color2.a * Cover(min(ribbon, bow))), c);
        res = c;
    } else if (shape == 8) {
        // Chest: a body with a lid seam, two metal bands and a lock.
        vec2 b = vec2(0.46, 0.36) * m;
        float body = Box(p, b, 0.08 * m);
        vec3 c = col.rgb * mix(0.8, 1.05, v_uv.y);
        c = mix(c, col.rgb * 0.45, Cover(abs(p.y - 0.08 * m) - 0.02 * m));
        float bands = min(abs(p.x - 0.3 * m), abs(p.x + 0.3 * m)) - 0.05 * m;
        float lock = Box(p - vec2(0.0, 0.04) * m, vec2(0.08, 0.1) * m, 0.02 * m);
        vec4 res0 = vec4(c, col.a * Cover(body));
        res = Over(vec4(v_color2.rgb, v_color2.a * Cover(max(min(bands, lock), body))), res0);
    } else if (shape == 9) {
        float d = min(Segment(q, vec2(-0.32, 0.02), vec2(-0.08, -0.24)), Segment(q, vec2(-0.08, -0.24), vec2(0.36, 0.3)));
        res.a *= Cover((d - 0.08) * m);
    } else if (shape == 10) {
        // Toggle box: see-through fill with a firmer rim.
        float d = Box(p, halfSize, 0.22 * m);
        vec4 rim = vec4(col.rgb, min(1.0, col.a * 3.0) * Cover(abs(d + 2.0) - 1.5));
        res = Over(rim, vec4(col.rgb, col.a * Cover(d)));
    } else if (shape == 11) {
        // Speaker with sound waves, or crossed out.
        float body = min(Box(q - vec2(-0.17, 0.0), vec2(0.07, 0.09), 0.015),
                         max(max(-0.1 - q.x, q.x - 0.06), (abs(q.y) - (0.09 + (q.x + 0.1) * 1.1)) * 0.67));
        float extra;
        if (v_shape.y > 0.5) {
            vec2 w = q - vec2(0.02, 0.0);
            float waves = min(abs(length(w) - 0.17), abs(length(w) - 0.28)) - 0.03;
            extra = max(waves, abs(w.y) * 1.1 - w.x);
        } else {
            extra = min(Segment(q, vec2(0.12, -0.09), vec2(0.3, 0.09)), Segment(q, vec2(0.12, 0.09), vec2(0.3, -0.09))) - 0.035;
        }
        res = Badge(p, m, min(body, extra) * m);
    } else if (shape == 12) {
        // A phone shaking, or struck through.
        float phone = abs(Box(q, vec2(0.11, 0.19), 0.035)) - 0.03;
        float extra;
        if (v_shape.y > 0.5) {
            extra = min(min(Segment(q, vec2(-0.22, -0.09), vec2(-0.22, 0.09)), Segment(q, vec2(0.22, -0.09), vec2(0.22, 0.09))),
                        min(Segment(q, vec2(-0.3, -0.05), vec2(-0.3, 0.05)), Segment(q, vec2(0.3, -0.05), vec2(0.3, 0.05)))) - 0.025;
        } else {
            extra = Segment(q, vec2(-0.27, -0.27), vec2(0.27, 0.27)) - 0.035;
        }
        res = Badge(p, m, min(phone, extra) * m);
    } else if (shape == 13) {
        // Meter fill: the accent colour, lighter toward the top, as a pill.
        vec3 c = v_color2.rgb * mix(0.82, 1.12, v_uv.y);
        c = mix(c, vec3(1.0), 0.25 * smoothstep(0.6, 0.95, v_uv.y));
        res = vec4(c, v_color2.a * Cover(Box(p, halfSize, 0.5 * m)));
    } else if (shape == 14) {
        // Icon: an accent disc in a white ring with a white star of four points.
        float r = length(p), R = 0.5 * m;
        vec4 ring = vec4(col.rgb, col.a * Cover(r - R));
        vec4 inner = vec4(v_color2.rgb * mix(0.85, 1.1, v_uv.y), v_color2.a * Cover(r - R * 0.78));
        vec2 a = abs(q);
        float star = (a.x + a.y) * 0.7 + min(a.x, a.y) * 1.6 - 0.2;
        res = Over(vec4(col.rgb, col.a * Cover(star * m)), Over(inner, ring));
    }

    else if (shape == 16) {
        // Bullet: a brass case with a darker rim and a copper tip, leaning right.
        vec2 r = Rot(q, -0.6);
        float casing = Box(r - vec2(0.0, -0.1), vec2(0.115, 0.2), 0.02);
        float tip = max(Box(r - vec2(0.0, 0.13), vec2(0.115, 0.18), 0.115), 0.08 - r.y);
        float rim = Box(r - vec2(0.0, -0.31), vec2(0.135, 0.03), 0.01);
        float shine = 0.4 * Cover((abs(r.x + 0.05) - 0.022) * m);
        vec3 copper = col.rgb * vec3(0.95, 0.62, 0.42);
        vec4 c = vec4(mix(col.rgb, vec3(1.0), shine), col.a * Cover(casing * m));
        c = Over(vec4(col.rgb * 0.68, col.a * Cover(rim * m)), c);
        res = Over(vec4(mix(copper, vec3(1.0), shine), col.a * Cover(tip * m)), c);
    } else if (shape == 17) {
        // Pistol facing right: slide and barrel, a grip slanting back, a trigger guard.
        float slide = Box(q - vec2(0.03, 0.1), vec2(0.3, 0.08), 0.025);
        float muzzle = Box(q - vec2(0.35, 0.12), vec2(0.04, 0.04), 0.01);
        float grip = Box(Rot(q - vec2(-0.16, -0.12), -0.28), vec2(0.085, 0.18), 0.03);
        vec2 g = q - vec2(0.02, -0.0);
        float guard = max(abs(length(g) - 0.08) - 0.022, g.y);
        float trigger = Box(q - vec2(0.015, -0.02), vec2(0.014, 0.04), 0.008);
        vec4 c = vec4(col.rgb * 0.7, col.a * Cover(grip * m));
        c = Over(vec4(col.rgb * mix(0.85, 1.1, v_uv.y), col.a * Cover(min(min(slide, muzzle), min(guard, trigger)) * m)), c);
        float line = Cover((abs(q.y - 0.06) - 0.01) * m) * step(-0.22, q.x) * step(q.x, 0.28);
        res = vec4(mix(c.rgb, col.rgb * 0.5, line * step(0.001, c.a)), c.a);
    } else if (shape == 18) {
        // Advert: a rounded screen with a white play triangle.
        float frame = Box(q, vec2(0.46, 0.34), 0.1);
        float screen = Box(q, vec2(0.38, 0.26), 0.06);
        float play = Tri(q, vec2(-0.1, 0.15), vec2(-0.1, -0.15), vec2(0.16, 0.0)) - 0.02;
        vec4 c = vec4(col.rgb * 0.78, col.a * Cover(frame * m));
        c = Over(vec4(col.rgb * mix(0.95, 1.15, v_uv.y), col.a * Cover(screen * m)), c);
        vec4 mark = Mark(col.rgb);
        res = Over(vec4(mark.rgb, mark.a * Cover(play * m)), c);
    } else if (shape == 19) {
        // Arrow for browsing, left (0) or right (1), over a darker lip like the buttons'.
        vec2 a = vec2(v_shape.y > 0.5 ? q.x : -q.x, q.y);
        float face = Arrow(a - vec2(0.0, 0.03));
        float lip = Arrow(a + vec2(0.0, 0.03));
        vec3 faceColor = mix(col.rgb, vec3(1.0), 0.18 * smoothstep(-0.3, 0.35, q.y));
        res = Over(vec4(faceColor, col.a * Cover(face * m)), vec4(col.rgb * 0.62, col.a * Cover(lip * m)));
    } else if (shape == 20) {
        // Padlock: a steel shackle over a body with a keyhole.
        float body = Box(q - vec2(0.0, -0.12), vec2(0.27, 0.21), 0.06);
        vec2 s = q - vec2(0.0, 0.1);
        float shackle = max(abs(length(vec2(s.x, max(s.y, 0.0))) - 0.16) - 0.045, -0.15 - s.y);
        float hole = min(length(q - vec2(0.0, -0.08)) - 0.05, Box(q - vec2(0.0, -0.16), vec2(0.022, 0.06), 0.01));
        vec4 c = vec4(mix(col.rgb, vec3(0.82), 0.55), col.a * Cover(shackle * m));
        c = Over(vec4(col.rgb * mix(0.82, 1.08, v_uv.y), col.a * Cover(body * m)), c);
        res = Over(vec4(col.rgb * 0.3, col.a * Cover(hole * m)), c);
    } else if (shape == 21) {
        // Tick: a white check mark on a disc of the image colour.
        float r = length(q);
        float d = min(Segment(q, vec2(-0.21, 0.0), vec2(-0.06, -0.15)), Segment(q, vec2(-0.06, -0.15), vec2(0.23, 0.16))) - 0.065;
        vec4 c = vec4(mix(col.rgb * 0.8, col.rgb, Cover((r - 0.42) * m)), col.a * Cover((r - 0.48) * m));
        vec4 mark = Mark(col.rgb);
        res = Over(vec4(mark.rgb, mark.a * Cover(d * m)), c);
    } else if (shape == 22) {
        // Shop: a shopping bag with a folded top and a handle.
        vec2 b = vec2(q.x * (1.0 + 0.3 * (q.y + 0.1)), q.y);  // a little narrower toward the top
        float bag = Box(b - vec2(0.0, -0.1), vec2(0.3, 0.3), 0.05);
        vec2 h = q - vec2(0.0, 0.2);
        float handle = max(abs(length(h) - 0.13) - 0.035, -h.y);
        float fold = max(Box(q - vec2(0.0, 0.15), vec2(0.4, 0.05), 0.0), bag);
        vec4 c = vec4(col.rgb * 0.62, col.a * Cover(handle * m));
        c = Over(vec4(col.rgb * mix(0.88, 1.1, v_uv.y), col.a * Cover(bag * m)), c);
        c = Over(vec4(col.rgb * 0.78, col.a * Cover(fold * m)), c);
        float dots = min(length(q - vec2(-0.13, 0.1)), length(q - vec2(0.13, 0.1))) - 0.03;
        res = Over(vec4(col.rgb * 0.45, col.a * Cover(dots * m)), c);
    } else if (shape == 23) {
        // Open chest: the lid thrown back, coins heaped over the rim, bands and a lock.
        float body = Box(q - vec2(0.0, -0.16), vec2(0.45, 0.2), 0.06);
        float lid = Box(q - vec2(0.0, 0.24), vec2(0.43, 0.13), 0.07);
        float inside = Box(q - vec2(0.0, 0.06), vec2(0.41, 0.06), 0.03);
        float coins = min(min(length(q - vec2(-0.22, 0.08)) - 0.11, length(q - vec2(0.0, 0.13)) - 0.13),
                          min(length(q - vec2(0.22, 0.07)) - 0.11, length(q - vec2(-0.1, 0.02)) - 0.1));
        float glint = min(length(q - vec2(-0.04, 0.18)), length(q - vec2(0.18, 0.11))) - 0.025;
        vec4 c = vec4(col.rgb * mix(0.45, 0.62, v_uv.y), col.a * Cover(lid * m));
        c = Over(vec4(col.rgb * 0.25, col.a * Cover(inside * m)), c);
        c = Over(vec4(v_color2.rgb * mix(0.85, 1.1, v_uv.y), v_color2.a * Cover(coins * m)), c);
        c = Over(vec4(vec3(1.0), v_color2.a * Cover(glint * m)), c);
        vec4 chest = vec4(col.rgb * mix(0.8, 1.05, v_uv.y * 1.6), col.a * Cover(body * m));
        c = Over(chest, c);
        float bands = min(abs(q.x - 0.3), abs(q.x + 0.3)) - 0.05;
        float lock = Box(q - vec2(0.0, -0.08), vec2(0.07, 0.08), 0.02);
        res = Over(vec4(v_color2.rgb, v_color2.a * Cover(max(min(bands, lock), body) * m)), c);
    } else if (shape == 24) {
        // Glow: soft rays around a bright core, fading out before the edge.
        float r = length(q) / 0.5;
        float a = atan(q.y, q.x);
        float rays = smoothstep(0.1, 0.9, 0.5 + 0.5 * cos(a * 12.0));
        float fall = 1.0 - smoothstep(0.15, 1.0, r);
        float alpha = 0.85 * (1.0 - smoothstep(0.0, 0.6, r)) + 0.7 * rays * fall;
        res = vec4(mix(col.rgb, vec3(1.0), 0.55 * (1.0 - smoothstep(0.0, 0.4, r))), col.a * clamp(alpha, 0.0, 1.0));
    } else if (shape == 25) {
        // Badge: a rosette with two ribbon tails, its middle plain for a label.
        vec2 t = q - vec2(0.0, 0.06);
        float r = length(t), a = atan(t.y, t.x);
        float rosette = r - (0.35 + 0.025 * cos(a * 16.0));
        vec2 l = Rot(q - vec2(-0.12, -0.27), -0.35), rr = Rot(q - vec2(0.12, -0.27), 0.35);
        float tailL = max(Box(l, vec2(0.09, 0.19), 0.0), -((l.y + 0.19) - (0.08 - abs(l.x))) * 0.7);
        float tailR = max(Box(rr, vec2(0.09, 0.19), 0.0), -((rr.y + 0.19) - (0.08 - abs(rr.x))) * 0.7);
        vec4 c = vec4(col.rgb * 0.72, col.a * Cover(min(tailL, tailR) * m));
        c = Over(vec4(col.rgb * 0.86, col.a * Cover(rosette * m)), c);
        c = Over(vec4(mix(col.rgb, vec3(1.0), 0.12) * mix(0.92, 1.08, v_uv.y), col.a * Cover((r - 0.27) * m)), c);
        res = Over(vec4(col.rgb * 0.7, col.a * Cover((abs(r - 0.27) - 0.012) * m)), c);
    } else if (shape == 26) {
        // Star: a darker rim round a face lit from the top.
        vec4 c = vec4(col.rgb * 0.75, col.a * Cover(Star(q, 0.5, 0.21) * m));
        vec3 face = mix(col.rgb, vec3(1.0), 0.18 * smoothstep(-0.3, 0.4, q.y));
        res = Over(vec4(face, col.a * Cover(Star(q - vec2(0.0, 0.01), 0.41, 0.17) * m)), c);
    }

    if (v_fill.w > 0.5) {
        // Radial fill: keep the pixels within the filled angle, measured from the origin side.
        int origin = int(v_fill.y + 0.5);
        vec2 s = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
        float ang = atan(s.x * p.y - s.y * p.x, dot(s, p));  // counter-clockwise from s
        if (v_fill.z > 0.5) ang = -ang;
        if (ang < 0.0) ang += 6.2831853;
        if (ang > v_fill.x * 6.2831853) discard;
    }
    if (res.a <= 0.003) discard;
    o_color = res;
}
)";

#undef GAME_FOG_GLSL

}  // namespace platform::sdl::shaders
