/*
 * Holds the process-wide delegate pointer in an atomic, so threads can call instance() while
 * install() replaces it.
 */
#include "foundation/AppDelegateServices.h"

#include <atomic>

namespace {
std::atomic<AppDelegateServices*> g_services{nullptr};
}

AppDelegateServices* AppDelegateServices::instance()
{
    return g_services.load();
}

void AppDelegateServices::install(AppDelegateServices* services)
{
    g_services.store(services);
}
