/*
 * Holds the shader text for lit shapes, their soft shadows, the sky, UI rectangles and the kept
 * picture, as vertex and fragment pairs. The outputs of a vertex source must match its fragment
 * source's inputs in name and type, or the program will not link. Lit and shadow sources share
 * attribute locations (position 0, uv 2, model 5, colour 10), so one buffer layout can feed both.
 * The sky, UI and kept sources read no attributes and build their corners from gl_VertexID: ids 0,
 * 1, 2 become (-1,-1), (3,-1), (-1,3), one triangle that covers the screen, while the UI's ids 0
 * to 3 form a strip.
 */
#pragma once

// GLSL ES 3.00 sources of the renderer; GlProgram prepends the version line.

namespace engine::shaders {

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aSurface;
layout(location = 4) in float aHeight;
#ifdef INSTANCED
layout(location = 5) in mat4 iModel;
layout(location = 9) in vec4 iFaceRect;
layout(location = 10) in vec4 iColor;
#else
uniform mat4 uModel;
uniform vec4 uFaceRect;
uniform vec4 uColor;
#endif
uniform mat4 uViewProj;
uniform vec4 uUvRect;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out float vSurface;
out float vHeight;
out vec4 vColor;
out vec4 vFaceRect;

void main() {
#ifdef INSTANCED
    mat4 model = iModel;
    vFaceRect = iFaceRect;
    vColor = iColor;
#else
    mat4 model = uModel;
    vFaceRect = uFaceRect;
    vColor = uColor;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Meshes are scaled along the axes their flat faces face and custom shapes are built
    // at their own size, so the model matrix itself turns normals right (the fragment
    // shader normalises).
    vNormal = mat3(model) * aNormal;
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    vSurface = aSurface;
    // Heights count from the side that faces down, so a shape turned over is shaded the same.
    vHeight = model[1].y >= 0.0 ? aHeight : -aHeight;
    gl_Position = uViewProj * world;
}
)";

// Built per use: CUSTOM for the game's registered shapes, UNLIT for materials that ignore
// light, DIRECTIONAL_LIGHTS and POINT_LIGHTS for the scene's lights. Each program carries
// only the work its pixels need: the software rasteriser runs both sides of a branch and
// every turn of a loop a uniform would decide.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in float vSurface;
in float vHeight;
in vec4 vColor;
in vec4 vFaceRect;

uniform sampler2D uTexture;
uniform sampler2D uFaces;
uniform bool uHasTexture;
uniform bool uHasFaces;
// The look of a custom shape (ShapeLook).
uniform vec4 uBlankPrint;
uniform float uPrintShine;
uniform vec4 uBlankBody;
uniform vec4 uBand;
uniform vec2 uBandEdges;
uniform vec2 uLowLight;
uniform vec4 uSeam;
uniform float uSeamFrom;
uniform vec3 uCamera;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];

out vec4 fragColor;

void main() {
    vec4 albedo = vColor;
    float shine = 0.12;
#if defined(CUSTOM) && !defined(BODY_ONLY)
    bool printed = true;
#ifndef PRINT_ONLY
    printed = vSurface > 0.5;
    if (printed) {
#endif
        albedo *= uHasFaces && vFaceRect.z > 0.0 ? texture(uFaces, vFaceRect.xy + vUv * vFaceRect.zw) : uBlankPrint;
        shine = uPrintShine;
#ifndef PRINT_ONLY
    } else {
#endif
#endif
#if defined(CUSTOM) && !defined(PRINT_ONLY)
#ifdef BODY_ONLY
    bool printed = false;
#endif
        // Bands at both ends of the body, the body's own colour between.
        vec4 body = uHasTexture ? texture(uTexture, vUv) : uBlankBody;
        float band = smoothstep(uBandEdges.x, uBandEdges.y, abs(vHeight));
        albedo *= mix(body, uBand, band);
        // The seams keep each shape of a stack apart from the next.
        albedo.rgb = mix(albedo.rgb, uSeam.rgb, uSeam.a * smoothstep(uSeamFrom, 1.0, abs(vHeight)));
#ifndef BODY_ONLY
    }
#endif
#endif
#ifndef CUSTOM
    if (uHasTexture) albedo *= texture(uTexture, vUv);
#endif
#ifdef UNLIT
    fragColor = albedo;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCamera - vWorld);
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i) {
        vec3 l = -uLightDirection[i];
        float ndl = dot(n, l);
        // Wrapped diffuse: soft light that still reaches the sides of shapes.
        light += uLightColor[i] * max((ndl + 0.15) / 1.15, 0.0);
        specular += uLightColor[i] * pow(max(dot(n, normalize(l + toEye)), 0.0), 48.0) * step(0.0, ndl);
    }
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPosition[i] - vWorld;
        float dist = max(length(d), 1e-4);
        vec3 l = d / dist;
        // Falls off with the square of the distance and fades out smoothly at the range.
        float r = dist / uPointRange[i];
        float fade = clamp(1.0 - r * r * r * r, 0.0, 1.0) / (1.0 + 25.0 * r * r);
        float ndl = dot(n, l);
        light += uPointColor[i] * fade * max((ndl + 0.15) / 1.15, 0.0);
        specular += uPointColor[i] * fade * pow(max(dot(n, normalize(l + toEye)), 0.0), 48.0) * step(0.0, ndl);
    }
    float occlusion = 1.0;
#ifdef CUSTOM
    if (!printed) occlusion = mix(uLowLight.x, 1.0, smoothstep(-1.0, uLowLight.y, vHeight));
#endif
    vec3 c = (albedo.rgb * light * occlusion + specular * shine) * 0.88;
    // Above the knee, light rolls off smoothly towards white instead of clipping, so bright
    // faces keep their tint and detail.
    const float knee = 0.75;
    vec3 over = max(c - knee, 0.0);
    c = min(c, knee) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
    fragColor = vec4(c, albedo.a);
#endif
}
)";

// Soft drop shadows under custom shapes: a rounded rectangle fading out towards its border.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 5) in mat4 iModel;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vUv;
out float vStrength;
void main() {
    vUv = aUv;
    vStrength = iColor.a;
    gl_Position = uViewProj * iModel * vec4(aPosition, 1.0);
}
)";

// q is 0 at the middle of the quad and 1 at its border, and uSoftness is the share of that way
// given to the fade; it divides, so it must be above 0. With 0.5, a point at q = (0.75, 0) has d =
// 0.25 / 0.5 = 0.5 and half of vStrength. Taking the length of both axes rounds the corners. Only
// alpha fades, the colour is not multiplied by it, so this suits straight alpha blending.
inline constexpr const char* kShadowFragment = R"(
in vec2 vUv;
in float vStrength;
uniform float uSoftness;
out vec4 fragColor;
void main() {
    vec2 q = abs(vUv - 0.5) * 2.0;
    float d = length(max(q - vec2(1.0 - uSoftness), 0.0)) / uSoftness;
    float a = (1.0 - smoothstep(0.0, 1.0, d)) * vStrength;
    fragColor = vec4(0.06, 0.04, 0.02, a);
}
)";

// The sky: one triangle over the whole screen sampling the texture turned about its centre.
inline constexpr const char* kSkyVertex = R"(
uniform vec2 uScreen;
out vec2 vPixel;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = p * 2.0 - 1.0;
    vPixel = ndc * 0.5 * uScreen;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The turn is applied in pixels, before uTexScale, so the picture keeps its shape on a screen that
// is not square. The matrix is filled by columns: with uTurn = (0, 1) the pixel (100, 0) turns to
// (0, 100). vPixel counts y upwards and the texture's v runs the other way, hence the minus: at a
// scale of 0.001 that point samples (0.5, 0.4). The screen's centre samples (0.5, 0.5) at every
// angle.
inline constexpr const char* kSkyFragment = R"(
in vec2 vPixel;
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform vec4 uColor;
uniform vec2 uTurn;      // cosine and sine of the sky's angle
uniform vec2 uTexScale;  // texture units per screen pixel
out vec4 fragColor;
void main() {
    vec2 r = mat2(uTurn.x, uTurn.y, -uTurn.y, uTurn.x) * vPixel;
    vec2 uv = vec2(0.5) + vec2(r.x, -r.y) * uTexScale;
    fragColor = uHasTexture ? texture(uTexture, uv) * uColor : uColor;
}
)";

// Screen-space rectangles of the UI, in pixels with y up.
inline constexpr const char* kUiVertex = R"(
uniform vec2 uScreen;
uniform vec4 uRect;   // x, y, width, height in pixels
uniform vec4 uUvRect; // u, v, width, height
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 pixel = uRect.xy + corner * uRect.zw;
    vUv = uUvRect.xy + vec2(corner.x, 1.0 - corner.y) * uUvRect.zw;
    gl_Position = vec4(pixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uHasTexture ? texture(uTexture, vUv) * uColor : uColor;
}
)";

// The kept picture under a changed part of the screen, copied pixel for pixel (the frame's
// scissor limits it to the damaged rectangle).
inline constexpr const char* kKeptVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// gl_FragCoord lies at pixel centres, so cutting off the fraction gives the texel: (10.5, 20.5)
// reads texel (10, 20). texelFetch takes level 0 without filtering or wrapping, so uKept must
// cover every pixel drawn and share the target's origin; a fetch outside it is undefined. A
// scissor does not shift gl_FragCoord, so a partial copy still lines up.
inline constexpr const char* kKeptFragment = R"(
uniform sampler2D uKept;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uKept, ivec2(gl_FragCoord.xy), 0);
}
)";

} // namespace engine::shaders
