#include "game/modes/route/GameManager1.h"

#include "platform/Fields.h"

void GameManager1::declare(cs::Fields& f) {
    f.shared("Claimdouble", Claimdouble);
    f.shared("Instance", Instance);
}
