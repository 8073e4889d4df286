// The definition index of the catalogue in the tree: built by a worker after OPEN from copies of
// the tree's payloads, halted when the catalogue goes, installed in one move when done, brought up
// to date by the same worker for a script saved or changed on disk. It gives the tree its marks on
// scripts with errors, the problems list the problems of the scripts as saved, and go to
// definition and completion their names.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

namespace zolt {

class TDefinitionIndex;
class TDefinitionIndexWorker;
class TScriptNodeInfo;
class TScriptTree;
struct TIndexedScript;

class TCatalogueIndex : public QObject {
  Q_OBJECT
 public:
  // The tree must outlive this; it paints the marks from now on.
  explicit TCatalogueIndex(TScriptTree& tree);
  ~TCatalogueIndex() override;

  // Null until the first build after Start has finished.
  const TDefinitionIndex* Index() const { return FDefinitionIndex.get(); }
  // A build of the whole catalogue is under way.
  bool Building() const;
  // Builds the index of the tree's scripts, in tree order.
  void Start();
  // Stops the build, if one runs, and forgets the index of the catalogue.
  void Halt();
  // Reads a saved script again.
  void Update(const TScriptNodeInfo& saved);

 private:
  void Built(std::shared_ptr<TDefinitionIndex> index);
  void Refreshed(std::vector<TIndexedScript> scripts);
  void ShowErrorMarks();

  TScriptTree& FTree;
  std::shared_ptr<TDefinitionIndex> FDefinitionIndex;
  TDefinitionIndexWorker* FIndexWorker;
};

}  // namespace zolt
