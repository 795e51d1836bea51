#include "gameplay/BestTimeLabels.h"

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "gameplay/levelBuild.h"
#include "services/Localization.h"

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
