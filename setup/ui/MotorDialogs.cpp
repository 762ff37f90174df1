#include "setup/ui/MotorDialogs.h"

namespace {
MotorDialogService* g_MotorDialogs = nullptr;
}

void SetMotorDialogService(MotorDialogService* service)
{
    g_MotorDialogs = service;
}

MotorDialogService* GetMotorDialogService()
{
    return g_MotorDialogs;
}
