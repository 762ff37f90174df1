#include "setup/ui/ShellMessages.h"

#include "platform/win/window.h"

uint32_t ReadFromDriveMessage()
{
    static const uint32_t message = win::RegisterWindowMessage(kReadFromDriveMessageName);
    return message;
}
