/*
 * Accepts 1 to 4 as a slot number; other text gives 0.
 */
#include "base/RunSettings.h"

#include "base/Numbers.h"

int32_t processedSlotFromArgument(const QString &argument)
{
    const std::optional<int32_t> v = ToInt32(argument, NumberRule::Typed);
    return v && *v >= 1 && *v <= 4 ? *v : 0;
}
