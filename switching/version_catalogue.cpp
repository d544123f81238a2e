#include "switching/version_catalogue.h"

#include <array>

namespace korvelle::switching {

namespace {

// Order is the version index: it matches the conversion buttons and the
// payload names, so rows must never be reordered.
constexpr std::array<VersionEntry, kVersionCount> kShipped{{
    {L"1.08", "f6d3f6a97b74fb35a0d434720ec1e95b"},
    {L"1.09", "fdfca9e266b89954179cd1314c8e9d2a"},
    {L"1.10", "ebb88343f07c47cb40ca3cc19d744d8f"},
    {L"1.11", "10650eac128f32287d98578545f930e2"},
    {L"1.12", "fc3e922146601fa0d065f578b22b122e"},
    {L"1.13", "d99e8e39b1778dfceeb92838f9bf1c9d"},
    {L"1.13F", "4eabacc060b17b7732e02dbcf8cf14d8"},
    {L"1.14", "cfc681ff39b003492ba7bc6ba20c8650"},
    {L"1.15", "567f76abce5606dfd6a2edaf7044e4e1"},
    {L"1.15.1", "a8981848d0903b656e198ed64b8dde91"},
    {L"1.15.3", "f78a93224d00ecfc1c543b712783bb87"},
    {L"1.13E", "f423097590e14ee32d68c36f9240c375"},
    {L"1.16.1", "371d182205bf1ba01bc9d370d470481c"},
}};

}  // namespace

VersionCatalogue shippedCatalogue() { return kShipped; }

}  // namespace korvelle::switching
