#pragma once
// The props around the bed. It has no behaviour of its own.

#include "world/BabyThinkProps.h"

class bedBabyThink : public BabyThinkProps {
public:
    static inline Ref<bedBabyThink> Instance;

    static void Register(Registry& r);
};
