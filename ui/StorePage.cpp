/*
 * Passes ExternalLink::Open its candidate links in order, with kUrl as the default for "storeUrl".
 */
#include "ui/StorePage.h"

#include "engine/services/Settings.h"
#include "ui/ExternalLink.h"

bool StorePage::Open() {
    return ExternalLink::Open(
        {eng::Settings::GetString("storeUrl", kUrl), eng::Settings::GetString("storeWebUrl")});
}
