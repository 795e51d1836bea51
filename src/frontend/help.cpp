#include "frontend/help.h"

#include "frontend/MenuSupport.h"

void help::start() {
    helpHeader = frontend::labelOf(*this, "helpHeader");
    helpText1 = frontend::labelOf(*this, "helpText1");
    helpText2 = frontend::labelOf(*this, "helpText2");
    frontend::setLocalised(helpHeader, "gameRules");
    frontend::setLocalised(helpText1, "rulesPart1");
    frontend::setLocalised(helpText2, "rulesPart2");
}
