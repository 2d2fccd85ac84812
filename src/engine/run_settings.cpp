#include "engine/run_settings.h"

#include <cstdlib>

int TintThresholdForPosition(int position)
{
    return std::abs(position - 55);
}

const FillChoice* FindFillChoice(const std::string& name)
{
    for (const FillChoice& choice : kFillChoices) {
        if (name == choice.name)
            return &choice;
    }
    return nullptr;
}
