#pragma once
#include "engine/core/Behaviour.h"

namespace Bakery {

// A 2D trigger area over the decorated object: a sticker inside it is not in the trash.
class InverseTrashCan : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace Bakery
