/*
 * Keeps the scene tree and drives components through their lives. Strong pointers run downward:
 * the world holds the roots, an object holds its children and components, while parent links are
 * raw and the world's work lists are weak. Attaching a component queues it for RunStarts and lists
 * it for RunUpdates, which passes over it until it has started. Destroy requests set a flag and
 * queue the target; RunDestroys later stops its sequences, calls OnDestroy and unlinks it. Static
 * and member calls reach the world through World::Current(), so they act on whichever world is
 * current at that moment.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

namespace {
World* g_currentWorld = nullptr;

// Empty segments are dropped, so "/A//B/" gives "A" and "B", and an empty path gives no parts,
// which makes Transform::Find return its own transform. The parts are views into path and must not
// outlive it.
void SplitPath(std::string_view path, std::vector<std::string_view>& parts) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}
}  // namespace

// ---- Transform ----

Ref<Object> Transform::gameObject() const { return owner_->self(); }

Ref<Transform> Transform::self() const { return owner_->transformRef(); }

Ref<Transform> Transform::parent() const {
    return owner_->parent_ ? owner_->parent_->transformRef() : Ref<Transform>();
}

void Transform::SetParent(const Ref<Transform>& parent, bool keepWorld) {
    (void)keepWorld;  // placements are local; callers place after parenting
    owner_->SetParent(parent ? &parent->object() : nullptr);
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Ref<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return {};
    return owner_->children_[static_cast<size_t>(index)]->transformRef();
}

Ref<Transform> Transform::Find(std::string_view path) const {
    std::vector<std::string_view> parts;
    SplitPath(path, parts);
    const Object* cur = owner_;
    for (std::string_view part : parts) {
        const Object* next = nullptr;
        // The first child with a matching name decides the step; there is no going back to try a
        // later sibling of the same name. Children waiting for destruction are passed over, so a
        // replacement with the same name is found at once.
        for (const auto& ch : cur->children_)
            if (ch->name_ == part && !ch->pendingDestroy_) {
                next = ch.get();
                break;
            }
        if (!next) return {};
        cur = next;
    }
    return const_cast<Object*>(cur)->transformRef();
}

// ---- Component ----

Component::~Component() = default;

Ref<Object> Component::gameObject() const { return object_ ? object_->self() : Ref<Object>(); }
Transform& Component::transform() const { return object_->transform(); }
Ref<Transform> Component::transformRef() const { return object_->transformRef(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence seq) {
    // DestroyNow and DestroyComponentNow set destroyed_ before they stop sequences and call
    // OnDestroy, so this check keeps OnDestroy from starting a sequence that nobody would stop.
    if (destroyed_) return {};
    return World::Current().sequences().Start(this, std::move(seq));
}

void Component::StopSequence(const SequenceHandle& h) { World::Current().sequences().Stop(h); }

void Component::StopAllSequences() { World::Current().sequences().StopAllOf(this); }

// ---- Object ----

Object::Object(std::string name) : name_(std::move(name)) { transform_.owner_ = this; }

Object::~Object() = default;

Ref<Object> Object::Create(std::string name, const Ref<Transform>& parent) {
    auto obj = std::make_shared<Object>(std::move(name));
    Object* raw = obj.get();
    // The object becomes a root first, because the world must own it before the local pointer goes
    // away. SetParent then moves that ownership to the parent.
    World::Current().AdoptRoot(obj);
    if (parent) raw->SetParent(&parent->object());
    return raw->self();
}

void Object::Destroy(const Ref<Object>& obj) {
    if (obj) World::Current().QueueDestroy(obj.Get());
}

void Object::DestroyComponent(const Ref<Component>& c) {
    if (c) World::Current().QueueDestroy(c.Get());
}

Ref<Object> Object::self() { return Ref<Object>(this, weak_from_this()); }

// The transform is a member of the object, so its handle borrows the object's lifetime and expires
// together with it.
Ref<Transform> Object::transformRef() { return Ref<Transform>(&transform_, weak_from_this()); }

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::SetActive(bool active) { active_ = active; }

void Object::SetParent(Object* newParent) {
    if (newParent == parent_) return;
    // Walking up from the new parent also catches newParent == this. A cycle would make the loops
    // that climb parent_ run forever and leave the objects owning each other.
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Warning("Object SetParent would make a cycle : " + name_);
            return;
        }
    // The parent's list or the root list may hold the only strong pointer to this object. Holding
    // a copy across the erase keeps the object alive until its new owner takes over.
    std::shared_ptr<Object> keep;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& c) { return c.get() == this; });
        if (it != sib.end()) {
            keep = *it;
            sib.erase(it);
        }
    } else {
        keep = World::Current().DetachRoot(this);
    }
    // Reached when the object was in neither list. It still has to be owned by a shared_ptr, or
    // shared_from_this() throws.
    if (!keep) keep = shared_from_this();
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(keep));
    else
        World::Current().AdoptRoot(std::move(keep));
}

int Object::SiblingIndex() const {
    const auto& sib = parent_ ? parent_->children_ : World::Current().roots();
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    // Roots keep their order: without a parent the call does nothing.
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = SiblingIndex();
    if (cur < 0) return;
    auto keep = sib[static_cast<size_t>(cur)];
    sib.erase(sib.begin() + cur);
    // The clamp uses the size after removal. With three children, moving index 0 to 5 leaves two
    // in the list, so the index becomes 2 and the child goes to the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, std::move(keep));
}

void Object::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Ref<Component> Object::Attach(std::shared_ptr<Component> c) {
    Component* raw = c.get();
    // The owner and the weak self pointer are set before OnCreate, so that callback can already
    // use object(), self() and StartSequence. Start() comes later, from RunStarts.
    raw->object_ = this;
    raw->weakSelf_ = c;
    components_.push_back(c);
    World::Current().Register(c);
    raw->OnCreate();
    return Ref<Component>(raw, std::weak_ptr<const void>(c));
}

Object* Object::FindInSubtree(std::string_view name, bool includeInactive) {
    // With includeInactive false an inactive object hides its whole subtree. One waiting for
    // destruction only fails to match by itself; its children are still searched.
    if (!includeInactive && !active_) return nullptr;
    if (name_ == name && !pendingDestroy_) return this;
    for (const auto& ch : children_)
        if (Object* f = ch->FindInSubtree(name, includeInactive)) return f;
    return nullptr;
}

void Object::VisitSubtree(const std::function<void(Object&)>& fn) {
    fn(*this);
    // Copy: the visitor may re-parent or add children.
    auto kids = children_;
    for (const auto& ch : kids) ch->VisitSubtree(fn);
}

// ---- World ----

World::World() : prev_(g_currentWorld) { g_currentWorld = this; }

World::~World() {
    // Runs before the previous world is restored, so when this world is the current one, OnDestroy
    // callbacks that use World::Current() still reach it.
    DestroyAll(false);
    sequences_.StopAll();
    if (g_currentWorld == this) g_currentWorld = prev_;
}

World& World::Current() {
    if (!g_currentWorld) {
        // The constructor sets g_currentWorld itself, which is why the pointer is not needed here.
        static World* fallback = new World();  // lives for the process
        (void)fallback;
    }
    return *g_currentWorld;
}

Object* World::Find(std::string_view name) const {
    for (const auto& r : roots_)
        if (Object* f = r->FindInSubtree(name, false)) return f;
    return nullptr;
}

size_t World::ObjectCount() const {
    size_t n = 0;
    for (const auto& r : roots_) r->VisitSubtree([&n](Object&) { ++n; });
    return n;
}

void World::AdoptRoot(std::shared_ptr<Object> obj) { roots_.push_back(std::move(obj)); }

std::shared_ptr<Object> World::DetachRoot(Object* obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [obj](const auto& r) { return r.get() == obj; });
    if (it == roots_.end()) return nullptr;
    auto keep = *it;
    roots_.erase(it);
    return keep;
}

void World::Register(const std::shared_ptr<Component>& c) {
    updateList_.push_back(c);
    startList_.push_back(c);
}

void World::RunStarts() {
    std::vector<std::weak_ptr<Component>> pending;
    // Taking the list away first means that components added by a Start() call collect in
    // startList_ and wait for the next RunStarts.
    pending.swap(startList_);
    for (auto& w : pending) {
        auto c = w.lock();
        if (!c || c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            startList_.push_back(w);  // starts once it becomes active
            continue;
        }
        // Set before the call, so a component cannot be started twice and RunUpdates may pick it
        // up from now on.
        c->started_ = true;
        c->Start();
    }
}

void World::RunUpdates() {
    // The count is fixed up front: a component registered by an Update() is appended beyond n and
    // waits for the next call. Indexing is needed because that append may reallocate the vector
    // and invalidate iterators.
    size_t n = updateList_.size();
    bool expired = false;
    for (size_t i = 0; i < n; ++i) {
        auto c = updateList_[i].lock();
        if (!c) {
            expired = true;
            continue;
        }
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        c->Update();
    }
    // Expired entries are removed only after the loop, so indices do not shift while it runs.
    if (expired)
        updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(),
                                         [](const auto& w) { return w.expired(); }),
                          updateList_.end());
}

// Works on a copy because callbacks may register components. The destroyed check is made just
// before each call, so one callback can take out a later one. Disabled and not yet started
// components are called too.
template <class Fn>
static void ForEachLive(std::vector<std::weak_ptr<Component>>& list, Fn fn) {
    auto copy = list;
    for (auto& w : copy)
        if (auto c = w.lock())
            if (!c->isDestroyed()) fn(*c);
}

void World::BroadcastPause(bool paused) {
    ForEachLive(updateList_, [paused](Component& c) { c.OnPause(paused); });
}
void World::BroadcastFocus(bool focused) {
    ForEachLive(updateList_, [focused](Component& c) { c.OnFocus(focused); });
}
void World::BroadcastQuit() {
    ForEachLive(updateList_, [](Component& c) { c.OnQuit(); });
}

void World::QueueDestroy(Object* obj) {
    if (obj->pendingDestroy_) return;
    // The flag makes repeated requests harmless: the object is queued once, and the queue holds it
    // weakly, so an entry whose object has already gone is skipped.
    obj->pendingDestroy_ = true;
    destroyObjects_.push_back(obj->weak_from_this());
}

void World::QueueDestroy(Component* c) {
    if (c->pendingDestroy_ || c->destroyed_) return;
    c->pendingDestroy_ = true;
    destroyComponents_.push_back(c->weakSelf_);
}

void World::RunDestroys() {
    // Destroy callbacks may destroy more; go on until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<std::weak_ptr<Component>> comps;
        comps.swap(destroyComponents_);
        // In each round components go before objects. Both queues are swapped out first, so
        // requests made by callbacks land in the emptied queues and are handled in the next round.
        for (auto& w : comps)
            if (auto c = w.lock()) DestroyComponentNow(c.get());
        std::vector<std::weak_ptr<Object>> objs;
        objs.swap(destroyObjects_);
        for (auto& w : objs)
            if (auto o = w.lock()) DestroyNow(o.get());
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    // The erase at the end drops the object's ownership of c; this pointer keeps it valid until
    // the function returns.
    auto keep = c->weakSelf_.lock();
    c->destroyed_ = true;
    sequences_.StopAllOf(c);
    c->OnDestroy();
    auto& list = c->object_->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
}

void World::DestroyNow(Object* obj) {
    std::shared_ptr<Object> keepObj = obj->shared_from_this();
    std::vector<std::shared_ptr<Component>> comps;
    // The components are gathered before a callback runs, parents ahead of their children, because
    // OnDestroy may change the tree. The strong pointers keep them alive, and the flag stops later
    // requests from queueing these objects again.
    obj->VisitSubtree([&comps](Object& o) {
        o.pendingDestroy_ = true;
        for (const auto& c : o.components_) comps.push_back(c);
    });
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        sequences_.StopAllOf(c.get());
        c->OnDestroy();
    }
    if (obj->parent_) {
        auto& sib = obj->parent_->children_;
        sib.erase(std::remove_if(sib.begin(), sib.end(), [obj](const auto& p) { return p.get() == obj; }), sib.end());
        obj->parent_ = nullptr;
    } else {
        DetachRoot(obj);
    }
}

void World::DestroyAll(bool keepPersistent) {
    // A copy, since destroying a root edits roots_. The keep flag is looked at on roots only, so a
    // marked object below an unmarked root goes with it.
    auto roots = roots_;
    for (auto& r : roots)
        if (!keepPersistent || !r->dontDestroyOnLoad) QueueDestroy(r.get());
    RunDestroys();
}

}  // namespace platform
