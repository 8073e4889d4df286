/*
 * Keeps a highlighter's attributes and the editors that paint with it, and tells those editors
 * when to repaint. AddAttribute takes ownership of each attribute, files it in name order, and
 * wires its change handler to NotifyClients. Any setter that really changes a value therefore ends
 * in HighlighterChanged on every hooked client. Destroying the highlighter ends in
 * HighlighterDestroyed instead.
 */
#include "SynHighlighter.h"

#include <algorithm>
#include <stdexcept>

namespace zolt {

TSynHighlighterAttributes::TSynHighlighterAttributes(std::string name) : FName(std::move(name)) {}

void TSynHighlighterAttributes::SetBackground(TColor value) {
  // Equal values return early, so assigning the same colour or style again causes no repaint.
  if (FBackground == value) return;
  FBackground = value;
  Changed();
}

void TSynHighlighterAttributes::SetForeground(TColor value) {
  if (FForeground == value) return;
  FForeground = value;
  Changed();
}

void TSynHighlighterAttributes::SetStyle(TFontStyles value) {
  if (FStyle == value) return;
  FStyle = value;
  Changed();
}

void TSynHighlighterAttributes::Changed() {
  if (FOnChange) FOnChange();
}

TSynCustomHighlighter::TSynCustomHighlighter() = default;

TSynCustomHighlighter::~TSynCustomHighlighter() {
  // A client may unhook itself while being told, so walk a copy.
  const std::vector<TSynHighlighterClient*> clients = FClients;
  for (TSynHighlighterClient* client : clients)
    client->HighlighterDestroyed(this);
}

// Hooking a client twice keeps one entry, so each change reaches it once.
void TSynCustomHighlighter::HookClient(TSynHighlighterClient* client) {
  if (std::find(FClients.begin(), FClients.end(), client) == FClients.end()) {
    FClients.push_back(client);
  }
}

void TSynCustomHighlighter::UnhookClient(TSynHighlighterClient* client) {
  // A client that was never hooked leaves the list unchanged.
  std::erase(FClients, client);
}

TSynHighlighterAttributes* TSynCustomHighlighter::AddAttribute(
    std::unique_ptr<TSynHighlighterAttributes> attribute) {
  const auto byName = [](const TSynHighlighterAttributes* a, const TSynHighlighterAttributes* b) {
    return a->Name() < b->Name();
  };
  TSynHighlighterAttributes* added = attribute.get();
  // lower_bound by name keeps FSortedAttributes sorted. On a duplicate the throw comes before any
  // insert, so the parameter still owns the rejected attribute and deletes it.
  const auto place =
      std::lower_bound(FSortedAttributes.begin(), FSortedAttributes.end(), added, byName);
  if (place != FSortedAttributes.end() && (*place)->Name() == added->Name()) {
    throw std::logic_error("Duplicate highlighter attribute " + added->Name());
  }
  FSortedAttributes.insert(place, added);
  FOwnedAttributes.push_back(std::move(attribute));
  // The handler captures this. The attribute lives in FOwnedAttributes, so it is destroyed with
  // the highlighter that handles its changes.
  added->SetOnChange([this] { NotifyClients(); });
  return added;
}

void TSynCustomHighlighter::NotifyClients() {
  const std::vector<TSynHighlighterClient*> clients = FClients;
  for (TSynHighlighterClient* client : clients)
    client->HighlighterChanged(this);
}

}  // namespace zolt
