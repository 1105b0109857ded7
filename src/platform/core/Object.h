#pragma once
// Scene objects, transforms, components and the world that owns them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace platform {

class Object;
class Component;
class World;

// Hide flags: only "none" and the hidden, not-saved value are used.
enum HideFlags : int { HideNone = 0, HideAndDontSave = 61 };

// The placement of an object relative to its parent. UI nodes also carry a
// rect (anchors, pivot, anchored position, size); 2D only, rotation is the
// Euler angles in degrees of which z turns the picture.
struct Transform {
    Vec3 localPosition;
    Vec3 localEulerAngles;
    Vec3 localScale = Vec3::One();

    bool isRect = false;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    // For rect nodes the anchored position is localPosition.x/y.
    Vec2 anchoredPosition() const { return {localPosition.x, localPosition.y}; }
    void SetAnchoredPosition(Vec2 p) {
        localPosition.x = p.x;
        localPosition.y = p.y;
    }

    Object& object() const { return *owner_; }
    Ref<Object> gameObject() const;
    Ref<Transform> parent() const;
    void SetParent(const Ref<Transform>& parent, bool keepWorld = false);
    int childCount() const;
    Ref<Transform> GetChild(int index) const;
    // Child path "A/B/C" by names, like a file path.
    Ref<Transform> Find(std::string_view path) const;
    Ref<Transform> self() const;

private:
    friend class Object;
    Object* owner_ = nullptr;
};

class Component {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Ref<Object> gameObject() const;
    Transform& transform() const;
    Ref<Transform> transformRef() const;
    template <class T = Component>
    Ref<T> self() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; }
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    // Engine callbacks; override what you need.
    virtual void OnCreate() {}            // inside AddComponent
    virtual void Start() {}               // before its first frame
    virtual void Update() {}              // each frame while active and enabled
    virtual void OnPause(bool paused) { (void)paused; }
    virtual void OnFocus(bool focused) { (void)focused; }
    virtual void OnQuit() {}
    virtual void OnDestroy() {}           // when the object or the component is destroyed

    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(const SequenceHandle& h);
    void StopAllSequences();

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    std::weak_ptr<Component> weakSelf_;
    bool enabled_ = true;
    bool started_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    // A new object at the world's root, or under parent.
    static Ref<Object> Create(std::string name, const Ref<Transform>& parent = {});
    // Deferred: gone at the end of the frame, with its subtree.
    static void Destroy(const Ref<Object>& obj);
    static void DestroyComponent(const Ref<Component>& c);

    explicit Object(std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Ref<Transform> transformRef();
    Ref<Object> self();

    int hideFlags = HideNone;
    // Objects marked so survive a scene load.
    bool dontDestroyOnLoad = false;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyPending() const { return pendingDestroy_; }

    Object* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    void SetParent(Object* newParent);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args);
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = true) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Depth-first search of the subtree (this object included) by name.
    Object* FindInSubtree(std::string_view name, bool includeInactive = true);
    void VisitSubtree(const std::function<void(Object&)>& fn);

private:
    friend class World;
    friend class Component;
    friend struct Transform;
    Ref<Component> Attach(std::shared_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const;

    std::string name_;
    Transform transform_;
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool active_ = true;
    bool pendingDestroy_ = false;
};

// The world owns every scene object: the roots, and through them the rest.
class World {
public:
    World();
    ~World();
    static World& Current();

    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
    Object* Find(std::string_view name) const;  // first active object of that name
    template <class T>
    Ref<T> FindObjectOfType() const;
    size_t ObjectCount() const;

    SequenceRunner& sequences() { return sequences_; }

    // The frame steps the engine drives.
    void RunStarts();
    void RunUpdates();
    void RunDestroys();
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    void BroadcastQuit();
    // Destroys every root (their components' destroy callbacks run); with
    // keepPersistent the objects marked dontDestroyOnLoad stay.
    void DestroyAll(bool keepPersistent);

    // Internal bookkeeping.
    void AdoptRoot(std::shared_ptr<Object> obj);
    std::shared_ptr<Object> DetachRoot(Object* obj);
    void Register(const std::shared_ptr<Component>& c);
    void QueueDestroy(Object* obj);
    void QueueDestroy(Component* c);

private:
    void DestroyNow(Object* obj);
    void DestroyComponentNow(Component* c);
    std::vector<std::shared_ptr<Object>> roots_;
    std::vector<std::weak_ptr<Component>> updateList_;
    std::vector<std::weak_ptr<Component>> startList_;
    std::vector<std::weak_ptr<Object>> destroyObjects_;
    std::vector<std::weak_ptr<Component>> destroyComponents_;
    SequenceRunner sequences_;
    World* prev_ = nullptr;
};

// ---- templates ----

template <class T>
Ref<T> Component::self() const {
    auto sp = weakSelf_.lock();
    if (!sp) return {};
    T* p = dynamic_cast<T*>(const_cast<Component*>(this));
    if (!p) return {};
    return Ref<T>(p, weakSelf_);
}

template <class T, class... Args>
Ref<T> Object::AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    std::weak_ptr<const void> life = c;
    Attach(std::move(c));
    return Ref<T>(raw, life);
}

template <class T>
Ref<T> Object::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (T* p = dynamic_cast<T*>(c.get())) return Ref<T>(p, std::weak_ptr<const void>(c));
    }
    return {};
}

template <class T>
void Object::CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
    if (pendingDestroy_ || (!includeInactive && !active_)) return;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (T* p = dynamic_cast<T*>(c.get())) out.push_back(Ref<T>(p, std::weak_ptr<const void>(c)));
    }
    for (const auto& ch : children_) ch->CollectInChildren(out, includeInactive);
}

template <class T>
Ref<T> Object::GetComponentInChildren(bool includeInactive) const {
    std::vector<Ref<T>> all;
    CollectInChildren(all, includeInactive);
    return all.empty() ? Ref<T>() : all.front();
}

template <class T>
std::vector<Ref<T>> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> all;
    CollectInChildren(all, includeInactive);
    return all;
}

template <class T>
Ref<T> World::FindObjectOfType() const {
    for (const auto& r : roots_) {
        if (r->pendingDestroy_) continue;
        auto found = r->GetComponentInChildren<T>(false);
        if (found) return found;
    }
    return {};
}

}  // namespace platform
