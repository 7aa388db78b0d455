#pragma once
// The props around the baby chair. It has no behaviour of its own.

#include "world/BabyThinkProps.h"

class ChairBabyThink : public BabyThinkProps {
public:
    static inline Ref<ChairBabyThink> Instance;

    static void Register(Registry& r);
};
