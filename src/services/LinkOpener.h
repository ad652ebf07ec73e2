#pragma once
// The privacy-policy and terms-of-use buttons: each opens its page in the system browser through
// the platform's open-address service. The addresses are settings; until a publisher exists they
// point at the game's own pages (docs/legal.html, the privacy section behind its fragment).
#include <string>

#include "platform/engine/Component.h"

namespace game {

class LinkOpener : public engine::Behaviour<LinkOpener> {
public:
    static constexpr const char* kTypeName = "LinkOpener";

    std::string _privacyPolicyUrl = "https://ragfall.example.com/legal.html#privacy";
    std::string _termsOfUseUrl = "https://ragfall.example.com/legal.html";

    void OpenPrivacyPolicy();
    void OpenTermsOfUse();

    void Fields(engine::FieldVisitor& f) override {
        f("_privacyPolicyUrl", _privacyPolicyUrl);
        f("_termsOfUseUrl", _termsOfUseUrl);
    }
};

}  // namespace game
