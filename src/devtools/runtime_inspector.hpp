#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "devtools/full_screen_tool.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace TarskModules {

// One plain field of a component as the inspector lists it.
struct InspectorField {
  std::string name;
  std::string text;  // the value's text form
};

// The run-time object inspector: the selected object's name, active flag, local transform
// and components, and the plain fields (bool, int, long, float, double) of the component
// types that describe their fields through Visit and are registered here. It sits under the
// screen, inactive until "Toggle Scene Inspector", beside the hierarchy view that selects for it.
class RuntimeInspector : public FullScreenTool {
  ENGINE_COMPONENT(RuntimeInspector)

 public:
  // How the inspector reaches the fields of a component type.
  template <class T>
  static void RegisterFields();

  void Select(engine::GameObject* target) { m_Target = target; }
  engine::GameObject* selected() const { return m_Target.Get(); }

  // The registered fields of a component; empty for a type that is not registered.
  static std::vector<InspectorField> FieldsOf(engine::Component& component);
  // Sets a field from its text, as an edit in the inspector does; false when the component
  // has no such field or the text does not read as its type.
  static bool SetField(engine::Component& component, std::string_view field, std::string_view text);
  // The class name shown for a component.
  static std::string TypeName(const engine::Component& component);

  // While shown it covers the screen: the game's UI input is held off.
  void OnGUI() override;

  // Walks one component's fields for listing, setting or drawing.
  class FieldVisitor {
   public:
    enum class Mode { List, Set, Draw };
    Mode mode = Mode::List;
    std::vector<InspectorField>* out = nullptr;
    std::string_view setName;
    std::string_view setText;
    bool setDone = false;

    template <class F>
    void Field(std::string_view name, F& field) {
      using V = std::remove_cv_t<F>;
      if constexpr (std::is_const_v<F>) {
        return;
      } else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, long> ||
                           std::is_same_v<V, long long> || std::is_same_v<V, float> ||
                           std::is_same_v<V, double>) {
        Plain(name, field);
      } else if constexpr (requires(V & r, FieldVisitor & v) { r.Visit(v); }) {
        // A nested record: its fields under "name.".
        const std::string saved = m_Prefix;
        m_Prefix += std::string(name) + ".";
        field.Visit(*this);
        m_Prefix = saved;
      }
    }
    template <class G>
    void Property(std::string_view, G&&) {}

   private:
    void Plain(std::string_view name, bool& v);
    void Plain(std::string_view name, int& v);
    void Plain(std::string_view name, long& v);
    void Plain(std::string_view name, long long& v);
    void Plain(std::string_view name, float& v);
    void Plain(std::string_view name, double& v);
    template <class T>
    void Number(std::string_view name, T& v);
    std::string m_Prefix;
  };

 private:
  using Walker = std::function<void(engine::Component&, FieldVisitor&)>;
  static std::unordered_map<std::type_index, Walker>& Walkers();
  static const Walker* WalkerOf(engine::Component& component);

  engine::Ref<engine::GameObject> m_Target;
};

template <class T>
void RuntimeInspector::RegisterFields() {
  Walkers()[std::type_index(typeid(T))] = [](engine::Component& c, FieldVisitor& v) {
    static_cast<T&>(c).Visit(v);
  };
}

}  // namespace TarskModules
