/*
 * Walks the scene's transforms from the roots down, either into plain text lines (Rows) or into an
 * interactive ImGui tree (OnGUI through DrawNode). The tree works on the live objects: a checkbox
 * switches an object at once, and a click passes it to the inspector, which is looked up among the
 * objects under the same parent. Closing this window puts both views away.
 */
#include "devtools/runtime_hierarchy.hpp"

#include <imgui.h>

#include "devtools/console_style.hpp"
#include "devtools/runtime_inspector.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/transform.hpp"

namespace TarskModules {

namespace {

// Adds a parent before its children, so the rows read top to bottom like the tree. A node at depth
// 2 gets four spaces. A child that is on itself but sits under an inactive parent gets no mark.
void AddRows(const engine::Transform* node, int depth, std::vector<std::string>& rows) {
  const engine::GameObject* go = node->gameObject();
  rows.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + go->name() +
                 (go->activeSelf() ? "" : " (inactive)"));
  for (const engine::Transform* child : node->children()) AddRows(child, depth + 1, rows);
}

}  // namespace

std::vector<std::string> RuntimeHierarchy::Rows() const {
  std::vector<std::string> rows;
  for (const engine::Transform* root : gameObject()->scene()->RootList()) AddRows(root, 0, rows);
  return rows;
}

RuntimeInspector* RuntimeHierarchy::Inspector() const {
  const engine::Transform* parent = transform()->parent();
  const engine::GameObject* around = parent ? parent->gameObject() : gameObject();
  // The search starts at the parent because the inspector is not expected below this object; true
  // includes inactive objects, so a closed inspector is found too.
  return around->GetComponentInChildren<RuntimeInspector>(true);
}

void RuntimeHierarchy::DrawNode(engine::Transform* node, RuntimeInspector* inspector) {
  engine::GameObject* go = node->gameObject();
  // The object's address as ID keeps the fixed labels "##active" and "##node" apart for each
  // object, even when names repeat.
  ImGui::PushID(go);
  bool active = go->activeSelf();
  if (ImGui::Checkbox("##active", &active)) go->SetActive(active);
  ImGui::SameLine();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (node->children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (inspector && inspector->selected() == go) flags |= ImGuiTreeNodeFlags_Selected;
  // Grey follows the state in the whole hierarchy, while the checkbox shows the object's own flag,
  // so a ticked row can still be grey. The pop below repeats this test, so the active state must
  // not change between the two.
  if (!go->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(150, 150, 150, 255));
  const bool open = ImGui::TreeNodeEx("##node", flags, "%s", go->name().c_str());
  if (!go->activeInHierarchy()) ImGui::PopStyleColor();
  // IsItemClicked asks about the last item drawn, so this has to come before the children are
  // drawn.
  if (ImGui::IsItemClicked() && inspector) inspector->Select(go);
  if (open) {
    for (engine::Transform* child : node->children()) DrawNode(child, inspector);
    // Needed just for an open node, since only that one pushed a tree level.
    ImGui::TreePop();
  }
  ImGui::PopID();
}

void RuntimeHierarchy::OnGUI() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (w <= 0.0f || h <= 0.0f) return;
  ConsoleStyle style;
  const float k = ConsoleStyle::PointsPerPixel();
  ImGui::SetNextWindowBgAlpha(0.9f);
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(ImVec2(w * k, 0.5f * h * k));
  // Begin reads the padding, so it is pushed before the window and popped after End.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f * k, 8.0f * k));
  bool open = true;  // its close button puts it away
  if (ImGui::Begin(
          "Hierarchy", &open,
          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse)) {
    ImGui::SetWindowFontScale(ConsoleStyle::FontScale() * 0.8f);
    // Looked up once a draw and handed down, instead of searching again for each node.
    RuntimeInspector* inspector = Inspector();
    // A copy of the roots: toggling an object may reorder nothing, but a destroy at the end of
    // the frame must not pull the list from under the loop.
    const std::vector<engine::Transform*> roots = gameObject()->scene()->RootList();
    for (engine::Transform* root : roots) DrawNode(root, inspector);
  }
  ImGui::End();
  ImGui::PopStyleVar();
  if (!open) {
    // The inspector goes too, as nothing could be chosen for it without this tree.
    if (RuntimeInspector* inspector = Inspector()) inspector->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
  }
}

}  // namespace TarskModules
