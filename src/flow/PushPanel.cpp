/*
 * Aims the launch and carries it out. Start finds the scene's cameras and board, sets up the
 * strike point and makes the tool copies; Update then turns touches into camera turns or arrow
 * moves, unless the start button does the launch. Push runs the timed sequence in Pushing, while
 * PushOnUI launches at once. Both read their strength from the power bar, and both need the arrow,
 * whose position and direction place the blast on the player. The _launching flag is shared by
 * Push, PushOnUI, StartClick and Update, so one launch shuts out another.
 */
#include "flow/PushPanel.h"

#include <cmath>

#include "characters/Enemy.h"
#include "combat/EnemySpawner.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "flow/General.h"
#include "flow/PowerBar.h"
#include "flow/StartPosition.h"
#include "flow/UI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Screen.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "save/LoaderData.h"
#include "save/PreferenceKeys.h"

namespace game {

using engine::Vector3;

namespace {

// Null when there is no hub or the hub has no player, so callers check one pointer for both cases.
Player* HubPlayer() {
    General* hub = General::Instance.get();
    return hub ? hub->Player.get() : nullptr;
}

bool InBonusScene() {
    std::string name = engine::SceneManager::GetActiveScene().name;
    // Lower-casing a copy of the name makes the search ignore case: "Level_BONUS2" matches. The
    // cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.find("bonus") != std::string::npos;
}

void SetActiveIfAlive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

}  // namespace

// Chooses between the two ways to launch: the start button with a fixed strike point, or touch
// aiming. Without a hub it answers false, which means touch aiming.
bool PushPanel::StartButtonLaunch() const {
    General* hub = General::Instance.get();
    return hub && hub->GameSettings.AutoPush;
}

// ---------------------------------------------------------------- start

void PushPanel::Start() {
    // 1. The scene's cameras and board.
    _camera = engine::Camera::main();
    // These objects are looked up by name in the scene. One that isn't found leaves its reference
    // as it was, and the code that uses it later checks for null.
    if (engine::GameObject* center = engine::Find("VirtualCameraStartCenter")) _cameraCenter = &center->transform();
    if (engine::GameObject* back = engine::Find("VirtualCameraStartBack"))
        _virtualCameraBack = back->GetComponent<engine::VirtualCamera>();
    if (engine::GameObject* tablo = engine::Find("tablo")) _tablo = &tablo->transform();
    // 2. The strike point: fixed, or a marker out of sight until the first touch on the body.
    if (StartButtonLaunch()) {
        StartRoutine(StartButtonRoutine());
    } else if (engine::Transform* arrow = _arrow.get()) {
        // From here on _arrow refers to the copy and no longer to the template, so destroying the
        // arrow after a touch-aimed launch leaves the template alone.
        _arrow = &engine::Instantiate(arrow->gameObject(), Vector3(1000, 0, 0), engine::math::Identity()).transform();
    } else {
        engine::Log::Warn("PushPanel: no arrow template");
    }
    // 3. The tools' copies for the launch, and the selected one beside the character.
    MakeToolCopies();
    // Runs after MakeToolCopies so that ShowWeapon finds the kept previews and need not create
    // one.
    RefreshWeapon();
}

// Makes one strike copy of each tool per enemy plus one for the player's own strike, since the
// random draw may pick the same tool every time. With 3 enemies and 2 tools that is 4 copies of
// each, 8 in all. Previews are made only when there is a player to parent them to.
void PushPanel::MakeToolCopies() {
    General* hub = General::Instance.get();
    Player* player = HubPlayer();
    const std::size_t strikes = (hub ? hub->Enemies.size() : 0) + 1;
    // Previews share their index with _weapon; an empty tool slot leaves an empty preview slot.
    _previews.resize(_weapon.size());
    for (std::size_t kind = 0; kind < _weapon.size(); ++kind) {
        engine::Animator* tool = _weapon[kind].get();
        if (!tool) continue;
        for (std::size_t n = 0; n < strikes; ++n) {
            engine::GameObject& copy = engine::Instantiate(tool->gameObject());
            copy.SetActive(false);
            // _strikeCopies and _strikeKinds grow together: entry i of one tells the tool kind of
            // entry i of the other.
            _strikeCopies.emplace_back(copy.GetComponent<engine::Animator>());
            _strikeKinds.push_back(static_cast<int>(kind));
        }
        if (!player) continue;
        engine::GameObject& preview = engine::Instantiate(tool->gameObject(), &player->transform());
        preview.SetActive(false);
        _previews[kind] = preview.GetComponent<engine::Animator>();
    }
}

// Hands out the first hidden copy of the wanted kind, placed before it is shown. Being active is
// what marks a copy as taken, so two strikes at the same time get different copies. The caller
// must pass a kind whose _weapon slot is filled.
engine::GameObject& PushPanel::TakeStrikeCopy(std::size_t kind, const Vector3& at, const engine::Quaternion& turn) {
    for (std::size_t i = 0; i < _strikeCopies.size(); ++i) {
        engine::Animator* copy = _strikeCopies[i].get();
        if (!copy || _strikeKinds[i] != static_cast<int>(kind) || copy->gameObject().activeSelf()) continue;
        copy->transform().SetPositionAndRotation(at, turn);
        copy->gameObject().SetActive(true);
        return copy->gameObject();
    }
    // No hidden copy of this kind is left, so a new one is made; it does not join the kept list.
    return engine::Instantiate(_weapon[kind]->gameObject(), at, turn);
}

engine::Routine PushPanel::StartButtonRoutine() {
    // The scene's fixed point replaces the arrow template. If the scene has none, _arrow keeps
    // what it held.
    if (engine::GameObject* point = engine::Find("defaultPushPoint")) _arrow = &point->transform();
    else engine::Log::Warn("PushPanel: no defaultPushPoint in the scene");
    SetActiveIfAlive(_startButton, true);
    if (InBonusScene()) {
        SetActiveIfAlive(_startButtonBonus, true);
        if (engine::Text* caption = _bonusText.get()) caption->gameObject().SetActive(true);
    }
    co_await engine::NextFrame();
}

void PushPanel::OnEnable() {
    // The reminder follows the stored preference each time the panel is enabled; any value but 0
    // shows it.
    SetActiveIfAlive(_reminder, engine::PreferenceStore::GetInt(PreferenceKeys::kReminder) != 0);
}

// ---------------------------------------------------------------- every frame

void PushPanel::Update() {
    // 1. The bonus caption pulses between orange and yellow.
    if (engine::Text* caption = _bonusText.get()) {
        // Green runs between 120 and 200 while red stays full and blue stays 0; one pulse takes 2π
        // / 3, about 2.1 seconds.
        const float g = std::floor(160 + 40 * std::sin(3 * engine::Time::time()));
        caption->color = engine::Color{1, g / 255.0f, 0, 1};
    }
    // 2. The start button does the rest; and nothing answers touches once the launch has begun.
    if (StartButtonLaunch() || _launching) return;
    // 3. Touch aiming.
    if (engine::Input::GetMouseButtonDown(0))
        TouchDown();
    else if (engine::Input::GetMouseButtonUp(0))
        _status = Down::Null;
    else if (engine::Input::GetMouseButton(0))
        TouchHold();
}

// Gives the pointer as a fraction of the screen, so a drag turns the camera equally at any
// resolution: x = 540 on a 1080 wide screen is 0.5.
engine::Vector2 PushPanel::ViewportPointer() const {
    const engine::Vector2 p = engine::Input::mousePosition();
    return {p.x / static_cast<float>(engine::Screen::width()), p.y / static_cast<float>(engine::Screen::height())};
}

// True only if the collider the ray reports belongs to the player, so an object in front of the
// body blocks aiming. The outputs are written only on success.
bool PushPanel::HitsPlayer(Vector3& point, Vector3& normal) const {
    engine::Camera* camera = _camera.get();
    if (!camera) return false;
    const engine::Vector2 p = engine::Input::mousePosition();
    const engine::Ray ray = camera->ScreenPointToRay(Vector3(p, 0));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Physics::Infinity, engine::Physics::AllLayers))
        return false;
    engine::Collider* collider = hit.collider.get();
    // The hit may be on a single body part, so the player is looked for among the collider's
    // parents.
    if (!collider || !collider->GetComponentInParent<Player>()) return false;
    point = hit.point;
    normal = hit.normal;
    return true;
}

void PushPanel::PlaceArrow(const Vector3& point, const Vector3& normal) {
    engine::Transform* arrow = _arrow.get();
    if (!arrow) return;
    // The arrow floats 0.2 units off the surface and looks back at the touched point, so its
    // forward direction leads into the body. The strike position and the blast origin both depend
    // on that direction.
    arrow->SetPosition(point + 0.2f * normal);
    arrow->LookAt(point, engine::math::kForward);
}

// What the finger first meets decides the whole gesture: on the body it aims, elsewhere it turns
// the camera. The status holds until the finger lifts, even if the drag crosses from one to the
// other.
void PushPanel::TouchDown() {
    Vector3 point, normal;
    if (HitsPlayer(point, normal)) {
        _status = Down::Character;
        ShowPowerBar();
        if (UI* ui = UI::Instance.get()) ui->ShowArrow();
        PlaceArrow(point, normal);
    } else {
        _status = Down::Other;
        // The drag is measured from here, so the camera does not jump on the first held frame.
        _lastPosition = ViewportPointer();
    }
}

void PushPanel::TouchHold() {
    switch (_status) {
        case Down::Other: {
            const engine::Vector2 v = ViewportPointer();
            if (engine::Transform* center = _cameraCenter.get()) {
                const Vector3 e = center->eulerAngles();
                // Dragging up lowers the pitch and dragging right raises the yaw. A drag across a
                // tenth of the screen turns by 0.1 * _sensivity degrees.
                center->SetEulerAngles({e.x - _sensivity * (v.y - _lastPosition.y),
                                        e.y + _sensivity * (v.x - _lastPosition.x), e.z});
            }
            // Moves the reference on each frame, so only the newest movement is added to the
            // angles.
            _lastPosition = v;
            break;
        }
        case Down::Character: {
            // Off the body the arrow stays at the last point on it.
            Vector3 point, normal;
            if (HitsPlayer(point, normal)) PlaceArrow(point, normal);
            break;
        }
        case Down::Null: break;
    }
}

// The bar's value swings only while the bar is shown, so this is also what sets the strength meter
// going.
void PushPanel::ShowPowerBar() {
    if (PowerBar* bar = _powerBar.get())
        if (!bar->gameObject().activeSelf()) bar->gameObject().SetActive(true);
}

// ---------------------------------------------------------------- start button and tools

void PushPanel::StartClick() {
    // Once a launch has begun, a late click must not bring back the bar that Pushing has hidden.
    if (_launching) return;
    // 1. The camera steps back and the board moves aside.
    if (StartButtonLaunch()) {
        // The raised priority stays until the launch sets it back to 0 at the hand-over.
        if (engine::VirtualCamera* back = _virtualCameraBack.get()) back->SetPriority(2);
        MoveTablo();
    }
    // 2. The power bar takes the start buttons' place.
    SetActiveIfAlive(_startButton, false);
    SetActiveIfAlive(_startButtonBonus, false);
    if (engine::Text* caption = _bonusText.get()) caption->gameObject().SetActive(false);
    ShowPowerBar();
    if (UI* ui = UI::Instance.get()) ui->ShowArrow();
}

// With the start button this runs twice, from StartClick and again from Pushing. Both runs aim at
// the same fixed targets, so the second does not move the board any further.
void PushPanel::MoveTablo() {
    engine::Transform* tablo = _tablo.get();
    if (!tablo) return;
    engine::Tweens::Move(*tablo, _tabloPosition, _tabloTime);
    engine::Tweens::LocalRotate(*tablo, _tabloEuler, _tabloTime);
}

void PushPanel::RefreshWeapon() {
    const LoaderData* store = LoaderData::Instance.get();
    // Without a progression store the first tool is shown.
    ShowWeapon(store ? store->SelectedWeapon() : 0);
}

void PushPanel::HidePreview() {
    // A preview made in play (without a kept one) goes as before; a kept one waits hidden.
    if (engine::Animator* preview = _selectedWeapon.get()) {
        bool kept = false;
        // Compares by pointer with the kept previews to decide between hiding and destroying.
        for (auto& p : _previews) kept = kept || p.get() == preview;
        if (kept)
            preview->gameObject().SetActive(false);
        else
            engine::Destroy(preview->gameObject());
    }
    _selectedWeapon = nullptr;
}

// The old preview goes before the index is checked, so an invalid index or an empty slot leaves no
// tool shown. A kept preview is reused when there is one; otherwise a new one is made under the
// player.
void PushPanel::ShowWeapon(int index) {
    HidePreview();
    if (index < 0 || index >= static_cast<int>(_weapon.size()) || !_weapon[static_cast<std::size_t>(index)]) {
        engine::Log::Warn("PushPanel: no launch tool ", index);
        return;
    }
    Player* player = HubPlayer();
    if (!player) return;
    engine::Animator* tool = _weapon[static_cast<std::size_t>(index)].get();
    engine::Transform* arrow = _arrow.get();
    const Vector3 at = arrow ? arrow->position() : player->transform().position();
    const engine::Quaternion turn = arrow ? arrow->rotation() : engine::math::Identity();
    const auto kind = static_cast<std::size_t>(index);
    engine::Animator* kept = kind < _previews.size() ? _previews[kind].get() : nullptr;
    // A kept preview that hangs under some other object is not used. The one made in its place is
    // not in _previews, so HidePreview will destroy it.
    if (kept && kept->transform().parent() != &player->transform()) kept = nullptr;
    if (kept) {
        kept->transform().SetPositionAndRotation(at, turn);
        kept->gameObject().SetActive(true);
    }
    engine::GameObject& preview =
        kept ? kept->gameObject() : engine::Instantiate(tool->gameObject(), at, turn, &player->transform());
    // A tool with its own StartPosition overrides the arrow's pose. These values are local to the
    // player, the preview's parent.
    if (const StartPosition* place = preview.GetComponent<StartPosition>()) {
        preview.transform().SetLocalPosition(place->_startOffset);
        preview.transform().SetLocalEulerAngles(place->_rotation);
    }
    _selectedWeapon = preview.GetComponent<engine::Animator>();
}

// ---------------------------------------------------------------- the launch

void PushPanel::Push() {
    // A second press while the strikes play would launch (and report the start) twice.
    if (_launching) return;
    // Set before the routine starts, so a second press is refused even during the first wait. None
    // of the methods here clears it again.
    _launching = true;
    StartRoutine(Pushing());
}

// Each enemy gets its blast from a point 2 units above it and 3 along z, at half the player's
// force: power 0.8 gives 0.4 * _pushForce. Empty enemy slots and enemies without parts are passed
// over.
void PushPanel::PushEnemiesParts(float power) {
    General* hub = General::Instance.get();
    if (!hub) return;
    for (auto& e : hub->Enemies) {
        Enemy* enemy = e.get();
        if (!enemy) continue;
        if (auto* parts = enemy->GetComponentInChildren<game::PartsManager>())
            parts->ExplosionForce(enemy->transform().position() + Vector3(0, 2, 3), _pushForce * power * 0.5f, 5, 0);
    }
}

void PushPanel::PushPlayerParts(float power) {
    Player* player = HubPlayer();
    engine::Transform* arrow = _arrow.get();
    game::PartsManager* parts = player ? player->PartsManager() : nullptr;
    // The blast starts 2 units behind the arrow, so the body is driven the way the arrow points.
    // The arrow must still exist here, which is why both launches destroy it only afterwards.
    if (parts && arrow) parts->ExplosionForce(arrow->position() - 2.0f * arrow->forward(), _pushForce * power, 5, 0);
}

// Plays the launch as a timeline: enemy tools strike, 0.8 seconds later the enemies fly and the
// player's tool strikes, and after another 0.8 the player flies. Touch aiming adds 2 seconds in
// front, making 3.6 in all instead of 1.6.
engine::Routine PushPanel::Pushing() {
    PowerBar* bar = _powerBar.get();
    const float p = bar ? bar->Value() : 0;  // the hidden bar no longer moves
    const bool touchAiming = !StartButtonLaunch();
    // 1. Bar and arrow away, the camera steps back, the board moves aside, the preview goes.
    if (bar) bar->gameObject().SetActive(false);
    // Only hidden, not destroyed: its position and direction are still read for the strikes and
    // the final push.
    if (engine::Transform* arrow = _arrow.get()) arrow->gameObject().SetActive(false);
    if (engine::VirtualCamera* back = _virtualCameraBack.get()) back->SetPriority(2);
    MoveTablo();
    HidePreview();
    // 2. The camera takes its time to step back from a touch-aimed body.
    if (touchAiming) co_await engine::Wait(2);
    // 3. A random tool strikes beside every enemy, from where the arrow stands to the player.
    General* hub = General::Instance.get();
    // Player and arrow are fetched after the wait because scene objects can go away while the
    // routine is suspended. The same holds for the later fetches.
    Player* player = HubPlayer();
    engine::Transform* arrow = _arrow.get();
    if (hub && player && arrow && !_weapon.empty()) {
        const Vector3 strike = arrow->position() + 0.3f * arrow->forward();
        for (auto& e : hub->Enemies) {
            Enemy* enemy = e.get();
            if (!enemy) continue;
            // If the drawn slot is empty, this enemy gets no tool strike but is still pushed with
            // the others.
            const auto kind = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_weapon.size())));
            if (!_weapon[kind]) continue;
            // Gives the tool the same offset from the enemy as the strike point has from the
            // player: player at x = 0, enemy at x = 4 and strike at x = 0.5 give 4.5.
            const Vector3 at = enemy->transform().position() - player->transform().position() + strike;
            engine::GameObject& made = TakeStrikeCopy(kind, at, engine::math::Euler(0, 180, 0));
            // The animator is switched on only once the copy stands in its place.
            if (auto* a = made.GetComponent<engine::Animator>()) a->SetEnabled(true);
        }
    }
    // 4.
    co_await engine::Wait(0.8f);
    // 5. The enemies fly off at half strength.
    if (UI* ui = UI::Instance.get()) ui->PushEnemies();
    // Uses the strength read at the start of the routine, the same value the player gets later.
    PushEnemiesParts(p);
    // 6. The selected tool strikes at the arrow.
    arrow = _arrow.get();
    const LoaderData* store = LoaderData::Instance.get();
    int selected = store ? store->SelectedWeapon() : 0;
    // A stored index outside the list falls back to the first tool, so a damaged or outdated save
    // still gets a strike. With no tools at all the strike is left out and the launch goes on.
    if (selected < 0 || selected >= static_cast<int>(_weapon.size())) {
        engine::Log::Warn("PushPanel: no launch tool ", selected, "; striking with the first");
        selected = 0;
    }
    engine::Animator* tool = _weapon.empty() ? nullptr : _weapon[static_cast<std::size_t>(selected)].get();
    if (tool && arrow) {
        engine::GameObject& made = TakeStrikeCopy(static_cast<std::size_t>(selected),
                                                  arrow->position() + 0.3f * arrow->forward(), arrow->rotation());
        // _selectedWeapon now refers to the strike copy, no longer to the preview, which
        // HidePreview has already put away.
        _selectedWeapon = made.GetComponent<engine::Animator>();
        if (engine::Animator* a = _selectedWeapon.get()) a->SetEnabled(true);
    }
    // The level's enemy spawner starts dropping enemies.
    if (General* hub = General::Instance.get())
        if (EnemySpawner* spawner = hub->EnemySpawner.get()) spawner->StartSpawning();
    // 7.
    co_await engine::Wait(0.8f);
    // 8. The hand-over: the flight begins with the full strength on the body.
    if (engine::VirtualCamera* back = _virtualCameraBack.get()) back->SetPriority(0);
    if (UI* ui = UI::Instance.get()) ui->Push();
    PushPlayerParts(p);
    // 9. A touch-aimed marker is done; the level's fixed point stays, hidden.
    if (touchAiming)
        if (engine::Transform* marker = _arrow.get()) engine::Destroy(marker->gameObject());
}

// The launch without waits or tool strikes: player and enemies are pushed in the same call. It
// shares _launching with Push, so whichever comes first wins.
void PushPanel::PushOnUI() {
    if (_launching) return;
    _launching = true;
    PowerBar* bar = _powerBar.get();
    // The strength is read before the UI is told to push, so what the UI does with the panel
    // cannot change it.
    const float p = bar ? bar->Value() : 0;
    if (engine::VirtualCamera* back = _virtualCameraBack.get()) back->SetPriority(0);
    if (UI* ui = UI::Instance.get()) ui->Push();
    PushPlayerParts(p);
    PushEnemiesParts(p);
    // Comes last because PushPlayerParts takes the blast's origin from the arrow.
    if (engine::Transform* arrow = _arrow.get()) engine::Destroy(arrow->gameObject());
}

// Visits the running state as well as the settings. _strikeCopies and _strikeKinds belong together
// and must keep equal lengths, because TakeStrikeCopy reads both with one index.
void PushPanel::Fields(engine::FieldVisitor& f) {
    f("_sensivity", _sensivity);
    f("_pushForce", _pushForce);
    f("_arrow", _arrow);
    f("_weapon", _weapon);
    f("_startButton", _startButton);
    f("_startButtonBonus", _startButtonBonus);
    f("_bonusText", _bonusText);
    f("_powerBar", _powerBar);
    f("_reminder", _reminder);
    f("_tabloPosition", _tabloPosition);
    f("_tabloEuler", _tabloEuler);
    f("_tabloTime", _tabloTime);
    f("_cameraCenter", _cameraCenter);
    f("_tablo", _tablo);
    f("_camera", _camera);
    f("_virtualCameraBack", _virtualCameraBack);
    f("_status", _status);
    f("_selectedWeapon", _selectedWeapon);
    f("_strikeCopies", _strikeCopies);
    f("_strikeKinds", _strikeKinds);
    f("_previews", _previews);
    f("_launching", _launching);
}

}  // namespace game
