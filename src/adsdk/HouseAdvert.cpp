/*
 * Builds the pictures, texts and buttons of the publisher's own advert as trees of overlay
 * objects, one for the banner strip and one for the full screen. Small helpers place an element in
 * its parent's rectangle and then add an image, a text or a button to it. The builders hold no
 * state: the words come in as a HouseAdvert, the behaviour as callbacks, and the caller decides
 * when a tree is built. Sizes are in reference pixels, and y grows upwards.
 */
#include "adsdk/HouseAdvert.h"

#include "adsdk/FullScreenPanel.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"

#include <string>

namespace adsdk {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;

const Color kWhite{1.0f};
const Color kGold{1.0f, 0.84f, 0.36f, 1.0f};

// An element laid out in its parent's rectangle, in reference pixels.
struct Place {
    // Left as they are, these values give a 100 by 100 box in the middle of the parent. The braced
    // lists below fill the fields in this order, so reordering them would silently move elements.
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};
};

Place centred(Vec2 position, Vec2 size) { return {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), position, size}; }
// Anchors at opposite corners with a zero size delta: the element covers its parent exactly and
// follows its size.
Place stretched() { return {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)}; }

// The rectangle is set up here; what the element draws or does is added by the helpers below, so
// one element can carry both an image and a button.
GameObject& element(GameObject& parent, const std::string& name, const Place& place) {
    GameObject& object = parent.scene().createObject(name, &parent.transform());
    auto& rect = object.addComponent<engine::UIRect>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
}

void image(GameObject& object, const std::string& texture, Color color = kWhite) {
    auto& img = object.addComponent<engine::UIImage>();
    // An empty name means no texture, which leaves a plain rectangle of the given colour; the veil
    // and the close button use this.
    if (!texture.empty()) img.texture = object.scene().runtime().resources().loadTexture(texture);
    img.color = color;
}

void text(GameObject& object, const std::string& value, float fontSize, Color color, bool bold,
          TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto& t = object.addComponent<engine::UIText>();
    t.text = value;
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    t.alignment = alignment;
}

void button(GameObject& object, std::function<void()> onPress) {
    object.addComponent<engine::UIButton>().onPress = std::move(onPress);
}

// The pictures of the advert are the game's own: three block faces and its sky.
constexpr const char* kFaces[] = {"textures/faces/1", "textures/faces/2", "textures/faces/3"};

} // namespace

// The name must match "Russian" exactly; any other value, an empty one included, gives the English
// words. The link keeps its default in both.
HouseAdvert HouseAdvert::forLanguage(const std::string& language) {
    HouseAdvert advert;
    if (language == "Russian") {
        advert.headline = "Другие головоломки от Tavren";
        advert.title = "Квинтаро";
        advert.pitch = "Маджонг-пасьянс в 3D: разберите обе стороны пирамиды. И другие головоломки от Tavren.";
        advert.action = "Смотреть игры";
        advert.testBadge = "Тестовая реклама";
    } else {
        advert.headline = "More puzzle games from Tavren";
        advert.title = "Quintaro";
        advert.pitch = "Mahjong solitaire in 3D: clear both faces of the stack. More puzzle games from Tavren.";
        advert.action = "See the games";
        advert.testBadge = "Test ad";
    }
    return advert;
}

void buildBannerCreative(GameObject& view, const HouseAdvert& advert, bool test) {
    // The standard banner is 320 x 50 dp, three reference pixels a dp.
    GameObject& creative = element(view, "adBannerCreative", centred(Vec2(0.0f), Vec2(960.0f, 150.0f)));
    // Laid out from the left edge: the icon takes 20 to 112, and the headline starts at 136 and
    // ends at 696.
    GameObject& icon =
        element(creative, "adBannerIcon",
                {Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(20.0f, 0.0f), Vec2(92.0f, 128.0f)});
    image(icon, kFaces[0]);
    GameObject& headline =
        element(creative, "adBannerHeadline",
                {Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(136.0f, 0.0f), Vec2(560.0f, 120.0f)});
    text(headline, advert.headline, 40.0f, kWhite, true, TextAnchor::MiddleLeft);
    // Hung from the right edge: 16 in and 240 wide in a creative of 960, it covers 704 to 944 and
    // so starts 8 past the end of the headline. It sits 8 below the middle to leave room for the
    // badge.
    GameObject& action =
        element(creative, "adBannerAction",
                {Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(-16.0f, -8.0f), Vec2(240.0f, 74.0f)});
    image(action, "ui/button_ok");
    text(element(action, "adBannerActionLabel", stretched()), advert.action, 24.0f, kWhite, true);
    // Measured from the creative's top, the badge covers 5 to 35. The action button is 74 high and
    // centred 8 below the middle of 150, so its top is at 46, which leaves 11 between them.
    if (test) {
        // One line over the action button and clear of it, in every language.
        GameObject& badge = element(creative, "adBannerBadge",
                                    {Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-16.0f, -5.0f), Vec2(240.0f, 30.0f)});
        text(badge, advert.testBadge, 20.0f, kGold, true);
    }
}

// The returned root carries the canvas and the FullScreenPanel, and the caller keeps a reference
// to it to tell whether the advert is still up. Background and veil are created before the content
// that belongs in front of them.
GameObject& buildInterstitialPanel(engine::Scene& overlay, const HouseAdvert& advert, bool test, PanelActions actions) {
    GameObject& root = overlay.createObject("adInterstitial");
    root.addComponent<engine::Canvas>().sortingOrder = kInterstitialCanvasOrder;
    root.addComponent<FullScreenPanel>().onClosed = std::move(actions.closed);

    GameObject& background = element(root, "adInterstitialBackground", stretched());
    image(background, "textures/texture");
    // A dark, partly transparent layer over the picture that keeps the white texts readable.
    image(element(root, "adInterstitialVeil", stretched()), "", Color(0.0f, 0.02f, 0.03f, 0.45f));

    GameObject& tiles = element(root, "adInterstitialTiles", centred(Vec2(0.0f, 330.0f), Vec2(780.0f, 336.0f)));
    // The count matches the entries of kFaces. The tiles stand at x -260, 0 and 260; at 240 wide
    // that leaves gaps of 20, and the middle one is raised by 24.
    for (int i = 0; i < 3; ++i) {
        GameObject& tile =
            element(tiles, "adInterstitialTile" + std::to_string(i + 1),
                    centred(Vec2(static_cast<float>(i - 1) * 260.0f, i == 1 ? 24.0f : 0.0f), Vec2(240.0f, 336.0f)));
        image(tile, kFaces[i]);
    }
    // Title, pitch and button run down the middle without overlapping: the title covers y 105 to
    // -65, the pitch -80 to -360, the button -410 to -630. The tiles above end at 162. Keep these
    // spans apart when changing a size.
    text(element(root, "adInterstitialTitle", centred(Vec2(0.0f, 20.0f), Vec2(960.0f, 170.0f))), advert.title, 132.0f,
         kWhite, true);
    text(element(root, "adInterstitialPitch", centred(Vec2(0.0f, -220.0f), Vec2(860.0f, 280.0f))), advert.pitch, 48.0f,
         kWhite, false);

    GameObject& open = element(root, "adInterstitialOpen", centred(Vec2(0.0f, -520.0f), Vec2(660.0f, 220.0f)));
    image(open, "ui/button_ok");
    // Runs the open action alone; the panel stays up until it is closed.
    button(open, actions.open);
    text(element(open, "adInterstitialOpenLabel", stretched()), advert.action, 60.0f, kWhite, true);

    // The close button sits in the top right corner, clear of the advert.
    GameObject& close = element(root, "adInterstitialClose",
                                {Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-36.0f, -36.0f), Vec2(130.0f, 130.0f)});
    image(close, "", Color(0.0f, 0.0f, 0.0f, 0.55f));
    // Holds the root through an ObjectRef, not a plain reference, so a press that comes after the
    // panel has gone finds null and does nothing. Closing goes through the panel component, the
    // same way the back key takes.
    button(close, [panel = engine::ObjectRef(&root)] {
        if (GameObject* r = panel.get())
            if (auto* p = r->getComponent<FullScreenPanel>()) p->close();
    });
    text(element(close, "adInterstitialCloseLabel", stretched()), "\u2715", 72.0f, kWhite, true);

    // Top left, across from the close button, so the two stay apart.
    if (test)
        text(element(root, "adInterstitialBadge",
                     {Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(40.0f, -60.0f), Vec2(520.0f, 80.0f)}),
             advert.testBadge, 44.0f, kGold, true, TextAnchor::MiddleLeft);
    return root;
}

} // namespace adsdk
