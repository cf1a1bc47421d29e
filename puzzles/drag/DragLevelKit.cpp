#include "puzzles/drag/DragLevelKit.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "services/GameAudioMgr.h"

void DragLevelKit::Sound(AudioType type) {
    if (GameAudioMgr* audio = GameAudioMgr::GetInstance())
        audio->PlaySound(type);
}

float DragLevelKit::ClipLength(AudioType type) {
    GameAudioMgr* audio = GameAudioMgr::GetInstance();
    if (!audio)
        return 0;
    auto clip = audio->GetAudioByType(type);
    return clip ? clip->Length() : 0;
}

void DragLevelKit::Play(const eng::Ref<eng::ParticleSystem>& effect) {
    if (eng::ParticleSystem* p = effect.Get()) {
        p->gameObject->SetActive(true);
        p->Play();
    }
}

void DragLevelKit::PlayAt(const eng::Ref<eng::ParticleSystem>& effect, eng::Vec3 world) {
    if (eng::ParticleSystem* p = effect.Get()) {
        world.z = p->transform().Position().z;
        p->transform().SetPosition(world);
        Play(effect);
    }
}

void DragLevelKit::Show(const eng::Ref<eng::GameObject>& obj, bool active) {
    Show(obj.Get(), active);
}

void DragLevelKit::Show(eng::GameObject* obj, bool active) {
    if (obj)
        obj->SetActive(active);
}

eng::Collider2D* DragLevelKit::ColliderOf(const eng::Component* c) {
    return c && c->gameObject ? c->gameObject->GetComponent<eng::Collider2D>() : nullptr;
}

const char* DragLevelKit::NameOf(const eng::Component* c) {
    return c && c->gameObject ? c->gameObject->name.c_str() : "";
}
