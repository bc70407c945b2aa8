// Opening a document whose fields are begun and separated but never ended: every later element
// asks whether it stands in a field's code. The time per field stays flat as the count grows
// (the complexity Google Benchmark fits is O(N)); with a scan of the open fields it was O(N^2).
#include "word/docx/docx_document.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kv::word;

std::string unclosedFields(std::int64_t count) {
    std::string body = "<w:p>";
    for (std::int64_t i = 0; i < count; ++i)
        body += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
                "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r>";
    body += "</w:p>";
    const std::string ns = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    DocxPackage package;
    package.add({"word/document.xml",
                 "<w:document xmlns:w=\"" + ns + "\"><w:body>" + body + "</w:body></w:document>", false, 0});
    return package.toBytes();
}

void OpenUnclosedFields(benchmark::State& state) {
    const std::string bytes = unclosedFields(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(DocxDocument::fromBytes(bytes)->length());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(OpenUnclosedFields)
    ->RangeMultiplier(4)
    ->Range(10000, 160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

} // namespace

BENCHMARK_MAIN();
