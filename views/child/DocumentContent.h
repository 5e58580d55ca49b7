// A document's current content as its windows hand it back: a cancelled
// stroke returns the content it kept. The views' documents implement it.
#pragma once

class DocData;

class DocumentContent {
 public:
  virtual void SetData(DocData* data) = 0;

 protected:
  ~DocumentContent() = default;
};
