/*
 * Fills a win dialog's optional labels and closes the gaps that hidden ones leave. closeUpLines()
 * goes by the active flags, so it has to run after showBestTime() and showCertified() have set
 * them.
 */
#include "gameplay/BestTimeLabels.h"

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "gameplay/levelBuild.h"
#include "services/Localization.h"

#include <vector>

using Tavren::Localization;

std::string bestTimeCaption(std::optional<int> seconds) {
    return Localization::GetString("bestTime") + " " + (seconds ? levelBuild::calcTime(*seconds) : "\u2014");
}

void showBestTime(const std::optional<GameSettings::WinRecord>& record, const engine::Ref<engine::TextMesh>& best,
                  const engine::Ref<engine::TextMesh>& newBest) {
    if (best) {
        best->gameObject().setActive(record.has_value());
        if (record) best->text = bestTimeCaption(record->bestTime);
    }
    if (newBest) {
        newBest->gameObject().setActive(record && record->newBest);
        newBest->text = Localization::GetString("newBest");
    }
}

void showCertified(bool certified, const engine::Ref<engine::TextMesh>& label) {
    if (!label) return;
    label->gameObject().setActive(certified);
    label->text = Localization::GetString("certifiedDeal");
}

// Spacing is measured from the current positions, so a second call would start from lines already
// moved. With lines at 4, 2 and 0 and the middle one hidden, the packed heights are 0 and -2, the
// lift is 2 + 1 = 3, and the lines land at 3 and 1, still centred on 2.
void closeUpLines(std::initializer_list<engine::TextMesh*> lines) {
    std::vector<engine::Transform*> all;
    for (engine::TextMesh* line : lines)
        if (line) all.push_back(&line->transform());
    if (all.size() < 2) return;
    const float top = all.front()->localPosition().y;
    const float bottom = all.back()->localPosition().y;
    std::vector<std::pair<engine::Transform*, float>> shown; // packed heights from 0 down
    float y = 0.0f;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i]->gameObject().activeSelf()) continue;
        // The gap is taken to the neighbour above even if that one is hidden.
        if (!shown.empty()) y -= all[i - 1]->localPosition().y - all[i]->localPosition().y;
        shown.emplace_back(all[i], y);
    }
    // With all lines shown nothing moves; with none, front() and back() below would have no
    // element.
    if (shown.size() == all.size() || shown.empty()) return;
    const float lift = 0.5f * (top + bottom) - 0.5f * (shown.front().second + shown.back().second);
    for (auto& [line, packed] : shown) {
        engine::Vec3 p = line->localPosition();
        p.y = packed + lift;
        line->setLocalPosition(p);
    }
}
