/*
 * Shows and edits the selected object through ImGui, and offers the same field access to code
 * through FieldsOf and SetField. All three routes find the component's walker by its type and run
 * it with a FieldVisitor, whose mode decides whether a field is listed, set from text or drawn.
 * Types must be registered first; an unregistered component is still drawn, with its name and any
 * enabled toggle but no fields.
 */
#include "devtools/runtime_inspector.hpp"

#include <cxxabi.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>

#include "data/record_fields.hpp"
#include "devtools/console_style.hpp"
#include "devtools/imgui_text.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/transform.hpp"

namespace TarskModules {

// Built on the first call, so a registration that runs during static initialisation finds the map
// ready.
std::unordered_map<std::type_index, RuntimeInspector::Walker>& RuntimeInspector::Walkers() {
  static std::unordered_map<std::type_index, Walker> walkers;
  return walkers;
}

const RuntimeInspector::Walker* RuntimeInspector::WalkerOf(engine::Component& component) {
  // typeid on the reference gives the object's actual class and the match is exact: a class
  // derived from a registered one is not found unless it is registered itself.
  auto it = Walkers().find(std::type_index(typeid(component)));
  return it == Walkers().end() ? nullptr : &it->second;
}

std::string RuntimeInspector::TypeName(const engine::Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the raw type name is returned instead.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::vector<InspectorField> RuntimeInspector::FieldsOf(engine::Component& component) {
  std::vector<InspectorField> fields;
  if (const Walker* walk = WalkerOf(component)) {
    FieldVisitor v;
    v.mode = FieldVisitor::Mode::List;
    v.out = &fields;
    (*walk)(component, v);
  }
  return fields;
}

// The walk visits the fields in turn and does not stop at a match; setDone records whether one
// took the text. The visitor only views `field` and `text`, which is enough as it ends with this
// call.
bool RuntimeInspector::SetField(engine::Component& component, std::string_view field, std::string_view text) {
  const Walker* walk = WalkerOf(component);
  if (!walk) return false;
  FieldVisitor v;
  v.mode = FieldVisitor::Mode::Set;
  v.setName = field;
  v.setText = text;
  (*walk)(component, v);
  return v.setDone;
}

void RuntimeInspector::FieldVisitor::Plain(std::string_view name, bool& v) {
  // A field "width" inside a record "box" becomes "box.width", and SetField expects that full
  // name.
  const std::string full = m_Prefix + std::string(name);
  switch (mode) {
    case Mode::List:
      out->push_back({full, v ? "True" : "False"});
      break;
    case Mode::Set:
      if (full != setName) return;
      // Just these four spellings count; other text leaves both the value and setDone as they
      // were.
      if (setText == "True" || setText == "true")
        v = true, setDone = true;
      else if (setText == "False" || setText == "false")
        v = false, setDone = true;
      break;
    case Mode::Draw:
      // ImGui writes the new state straight into the component's field.
      ImGui::Checkbox(full.c_str(), &v);
      break;
  }
}

// The shared body for the numeric Plain overloads. Text that does not parse leaves the value
// untouched, in Set mode as in Draw mode.
template <class T>
void RuntimeInspector::FieldVisitor::Number(std::string_view name, T& v) {
  const std::string full = m_Prefix + std::string(name);
  switch (mode) {
    case Mode::List:
      out->push_back({full, Tarsk::field_text::Format(v)});
      break;
    case Mode::Set:
      if (full != setName) return;
      if (auto parsed = Tarsk::field_text::Parse<T>(setText)) {
        v = *parsed;
        setDone = true;
      }
      break;
    case Mode::Draw: {
      // Edited as text, so every type reads back through the same parse as the console's inputs.
      std::string text = Tarsk::field_text::Format(v);
      // The inputs share the label "##value", so the full field name has to tell them apart.
      ImGui::PushID(full.c_str());
      // The text is rebuilt from the value each frame, but ImGui keeps its own buffer while the
      // input is active. A half-typed "-" therefore stays visible although the field still holds
      // its old number.
      if (gui::InputText("##value", text, ImGui::GetContentRegionAvail().x * 0.45f))
        if (auto parsed = Tarsk::field_text::Parse<T>(text)) v = *parsed;
      ImGui::SameLine();
      ImGui::TextUnformatted(full.c_str());
      ImGui::PopID();
      break;
    }
  }
}

// These overloads instantiate Number here, where its body is defined; another numeric type needs
// its own overload and an entry in the type list in Field.
void RuntimeInspector::FieldVisitor::Plain(std::string_view name, int& v) { Number(name, v); }
void RuntimeInspector::FieldVisitor::Plain(std::string_view name, long& v) { Number(name, v); }
void RuntimeInspector::FieldVisitor::Plain(std::string_view name, long long& v) { Number(name, v); }
void RuntimeInspector::FieldVisitor::Plain(std::string_view name, float& v) { Number(name, v); }
void RuntimeInspector::FieldVisitor::Plain(std::string_view name, double& v) { Number(name, v); }

void RuntimeInspector::OnGUI() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (w <= 0.0f || h <= 0.0f) return;
  ConsoleStyle style;
  const float k = ConsoleStyle::PointsPerPixel();
  // The lower half of the screen; the hierarchy takes the upper half.
  ImGui::SetNextWindowBgAlpha(0.9f);
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.5f * h * k));
  ImGui::SetNextWindowSize(ImVec2(w * k, 0.5f * h * k));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f * k, 8.0f * k));
  // Number fields dark, so their white digits read.
  ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(52, 58, 70, 255));
  bool open = true;  // its close button puts it away
  if (ImGui::Begin(
          "Inspector", &open,
          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse)) {
    ImGui::SetWindowFontScale(ConsoleStyle::FontScale() * 0.8f);
    // Fetched through the Ref on each draw, so no raw pointer is kept between frames.
    engine::GameObject* go = m_Target.Get();
    if (!go) {
      ImGui::TextUnformatted("Choose an object in the hierarchy.");
    } else {
      bool active = go->activeSelf();
      if (ImGui::Checkbox(go->name().c_str(), &active)) go->SetActive(active);
      engine::Transform* t = go->transform();
      // These are copies, written back only on an edit. DragFloat3 takes the address of x and
      // edits three floats from there, so it relies on x, y and z lying next to each other.
      engine::Vector3 position = t->localPosition(), euler = t->localEulerAngles(), scale = t->localScale();
      if (ImGui::DragFloat3("Position", &position.x, 0.1f)) t->set_localPosition(position);
      if (ImGui::DragFloat3("Rotation", &euler.x, 0.5f)) t->set_localEulerAngles(euler);
      if (ImGui::DragFloat3("Scale", &scale.x, 0.01f)) t->set_localScale(scale);
      int index = 0;
      for (const auto& c : go->components()) {
        // The position in the list serves as ID, so two components of the same type keep separate
        // widgets.
        ImGui::PushID(index++);
        ImGui::Separator();
        const std::string type = TypeName(*c);
        // Only behaviours have an enabled flag; other components get a plain title.
        if (auto* b = dynamic_cast<engine::Behaviour*>(c.get())) {
          bool on = b->enabled();
          if (ImGui::Checkbox(type.c_str(), &on)) b->set_enabled(on);
        } else {
          ImGui::TextUnformatted(type.c_str());
        }
        if (const Walker* walk = WalkerOf(*c)) {
          FieldVisitor v;
          v.mode = FieldVisitor::Mode::Draw;
          (*walk)(*c, v);
        }
        ImGui::PopID();
      }
    }
  }
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
  // Closes the inspector alone; the hierarchy stays open and keeps its own hold on the game's
  // input.
  if (!open) gameObject()->SetActive(false);
}

}  // namespace TarskModules
