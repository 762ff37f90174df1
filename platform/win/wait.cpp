#include "platform/win/wait.h"

#include "platform/win/clock.h"
#include "platform/win/host.h"

namespace win {

void WaitPumping(uint32_t ms)
{
    if (ms == 0)
        return;
    if (!IsUiThread()) {
        Sleep(ms);
        return;
    }
    DiscardClosesScope discard;
    const uint32_t start = GetTickCount();
    for (;;) {
        const uint32_t elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            break;
        Host* host = CurrentHost();
        if (!host || !IsUiThread()) {  // a handler uninstalled the host
            Sleep(ms - elapsed);
            break;
        }
        host->PumpFor(ms - elapsed);
    }
}

void Beep()
{
    auto beep = [] {
        if (Host* host = CurrentHost())
            host->Beep();
    };
    if (IsUiThread())
        beep();
    else
        detail::PostTask(beep);
}

}  // namespace win
