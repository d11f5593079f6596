/*
 * Gives source frames one-byte numbers for their file names and keeps a name as long as something
 * refers to it. CurrentFileNumber assigns the number, HoldFileNumber counts a reference, and
 * ReleaseFileNumber drops one and frees the entry. Number 0 means no file throughout.
 */
#include "source/file_numbers.h"

#include "diag/msg.h"
#include "source/source_report.h"
#include "source/source_stack.h"

namespace mc6800 {

FileNameTable fileNames;

namespace {

FileNameEntry* EntryOf(uint8_t number) {
  if (number == 0) return nullptr;
  FileNamePage* page = fileNames.pages[number / 16].get();
  return page ? page->slots[number % 16].get() : nullptr;
}

}  // namespace

const std::string* FileNameOf(uint8_t number) {
  FileNameEntry* e = EntryOf(number);
  return e ? &e->Name : nullptr;
}

// Takes the lowest free number on the first request and stores it in the frame, so later calls
// return the same one. The search does not compare names. Number 37 goes to page 2, slot 5.
uint8_t CurrentFileNumber() {
  SourceFrame* f = src.CurrentFrame;
  if (!f) return 0;
  if (f->FileNumber) return f->FileNumber;
  for (int n = 1; n <= 255; ++n) {
    auto& page = fileNames.pages[n / 16];
    if (page && page->slots[n % 16]) continue;
    if (!page) page = std::make_unique<FileNamePage>();
    auto entry = std::make_unique<FileNameEntry>();
    entry->Name = f->Name;
    page->slots[n % 16] = std::move(entry);
    f->FileNumber = static_cast<uint8_t>(n);
    return f->FileNumber;
  }
  Report(Msg::NoFileNumber);
  return 0;
}

void HoldFileNumber() {
  SourceFrame* f = src.CurrentFrame;
  if (!f) return;
  // Counts nothing while the frame's number is still 0, so CurrentFileNumber has to be called
  // first.
  if (FileNameEntry* e = EntryOf(f->FileNumber)) ++e->RefCount;
}

// At close no reference is dropped; the entry goes only if its count is already 0.
void ReleaseFileNumber(uint8_t number, bool atClose) {
  FileNameEntry* e = EntryOf(number);
  if (!e) return;
  if (!atClose && e->RefCount > 0) --e->RefCount;
  if (e->RefCount != 0) return;
  // The current frame still carries this number and may hand it out again, so the entry stays
  // until the close.
  if (!atClose && src.CurrentFrame && src.CurrentFrame->FileNumber == number) return;
  auto& page = fileNames.pages[number / 16];
  page->slots[number % 16].reset();
  for (const auto& slot : page->slots)
    if (slot) return;
  page.reset();
}

uint32_t CurrentLineCount() {
  return src.CurrentFrame ? src.CurrentFrame->LinesRead : 0;
}

}  // namespace mc6800
