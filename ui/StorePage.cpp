#include "ui/StorePage.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

void StorePage::Open() {
    if (!eng::Application::OpenURL(kUrl))
        eng::Log::Warning("could not open the store page ", kUrl);
}
