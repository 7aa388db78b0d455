#pragma once
// The props around the cradle. It has no behaviour of its own.

#include "world/BabyThinkProps.h"

class GradleBabyThink : public BabyThinkProps {
public:
    static inline Ref<GradleBabyThink> Instance;

    static void Register(Registry& r);
};
