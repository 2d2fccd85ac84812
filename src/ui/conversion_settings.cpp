/*
 * Defines the single process-wide instance and resets it by assigning a default-constructed value.
 */
#include "ui/conversion_settings.h"

ConversionSettings conversionSettings;

void ResetConversionSettings()
{
    conversionSettings = ConversionSettings();
}
