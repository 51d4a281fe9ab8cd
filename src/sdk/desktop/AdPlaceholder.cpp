/*
 * Closes an advert by deactivating its whole game object, graphics included.
 */
#include "sdk/desktop/AdPlaceholder.h"

#include "platform/scene/GameObject.h"

namespace game {

void AdPlaceholder::Close() { gameObject()->SetActive(false); }

}  // namespace game
