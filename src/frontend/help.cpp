#include "frontend/help.h"

#include "frontend/MenuSupport.h"

void help::start() {
    frontend::setLocalised(helpHeader, "gameRules");
    frontend::setLocalised(helpText1, "rulesPart1");
    frontend::setLocalised(helpText2, "rulesPart2");
}
