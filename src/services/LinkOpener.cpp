/*
 * Passes the address held in each setting at the time of the press to the browser service.
 */
#include "services/LinkOpener.h"

#include "platform/services/Services.h"

namespace game {

void LinkOpener::OpenPrivacyPolicy() { engine::Services::Browser().OpenURL(_privacyPolicyUrl); }

void LinkOpener::OpenTermsOfUse() { engine::Services::Browser().OpenURL(_termsOfUseUrl); }

}  // namespace game
