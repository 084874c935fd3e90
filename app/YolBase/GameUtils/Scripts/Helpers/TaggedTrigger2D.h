#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/physics2d/Collider2D.h"

// 2D trigger events filtered by a shared tag string: a contact counts when the other object
// carries an enabled TaggedTrigger2D with the same string, and both sides see it.
class TaggedTrigger2D : public engine::Behaviour {
public:
    std::string _tagToCompare;
    engine::Event<engine::Collider2D*> TriggerEnterEvent;
    engine::Event<engine::Collider2D*> TriggerStayEvent;
    engine::Event<engine::Collider2D*> TriggerExitEvent;
    bool isEnabled = true;

    void SetEnabled(bool value) { isEnabled = value; }
    void UpdateTagToCompare(std::string tagToCompare) { _tagToCompare = std::move(tagToCompare); }
    // RandomString(15) + "_" + the game time.
    void RandomizeTagToCompare();
    // Characters drawn uniformly from A-Z, 0-9, a space and a-z.
    static std::string RandomString(int length);

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    bool Matches(engine::Collider2D& other) const;
};
