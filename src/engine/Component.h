// Components owned by the main form. The screen walks its owner's components, in the order
// they were added, to tell them when the graphics device has been created, reset or released.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

enum class ComponentKind { Other, Screen, ImageList, Font, BitmapFont, GUI, Input };

class TComponent {
 public:
  virtual ~TComponent() = default;
  virtual ComponentKind Kind() const { return ComponentKind::Other; }
  // The device exists (created or reset): make device resources.
  virtual void DeviceInit() {}
  // The device is going away or being reset; managed textures may be kept.
  virtual void DeviceUninit(bool /*freeTextures*/) {}
};

// The form: owns its components and lists them in creation order. It does not own them
// through this list; the form's members do.
class TComponentOwner {
 public:
  void AddComponent(TComponent* component) { components_.push_back(component); }
  void RemoveComponent(TComponent* component) { std::erase(components_, component); }
  const std::vector<TComponent*>& Components() const { return components_; }

 private:
  std::vector<TComponent*> components_;
};

}  // namespace engine
