#pragma once
// The props around the bath tub. It has no behaviour of its own.

#include "world/BabyThinkProps.h"

class TubBabyThink : public BabyThinkProps {
public:
    static inline Ref<TubBabyThink> Instance;

    static void Register(Registry& r);
};
