// Made by scripts/shipped-layouts.sh: every version of every layout that has come with the
// program, by its path inside LabelTemplates and the SHA-256 of its bytes.
#include "labels/ShippedLayouts.h"

namespace ambrel::parselabels {

namespace {

// The table does not mark which version is current: that comes from hashing the file shipped now.
// A path has one row for each known content, so Invoice has four and Address Label one.
// ShippedLayout matches path and hash together, so a hash listed for "Popular Reports/Item List"
// counts for nothing under "Item List". Without its row, an untouched older copy looks like the
// operator's own work and is no longer replaced by the new one. Hashes stay in lower case, as
// toHex writes them, because the strings are compared exactly.
constexpr ShippedLayoutVersion kVersions[] = {
    {u"Address Label", u"5c20e7f0e49bf94b85959d7c374f2ab658f85f1dd005b5d5cb1ec3ca8040f577"},
    {u"CurrentItem/Item Loan History", u"24da99369a2828493710789fe63f1e392ce03d27ce414cb722bb69cd8d1ca069"},
    {u"CurrentItem/Item Record Card", u"0bcd8166562c94eafeb7b0abf1794754263eb10c1ef6457741dcabce16b5f90e"},
    {u"CurrentItem/Large Item Label", u"f9f5d80d64c9dbea552593543ec5a8be6c89fa79eab28f1dda85763e1d36c713"},
    {u"Invoice", u"5a0cf23afd24b38991d37cfd274375cc29f913ee86feb91e6675d31e44397097"},
    {u"Invoice", u"bb9d8da45b5fe1943bf0a95ea8591ede6f916522f2e6d0b3637a02337169038c"},
    {u"Invoice", u"dea86f78d58562953d3d81b641e4cbdfa4db1376ad667b0ee6964263c9ebeeea"},
    {u"Invoice", u"f57fa82571512bc3eca55c1a6435396d1666fecdb3cd55a9ec0fd2cb928d0731"},
    {u"Item List", u"579f36d86fe87b7ebae3717cd95601a2440770adac2f6826cc38955d6f79f54b"},
    {u"Item List", u"63fbc4cbcea1822eefd217f449796f23f0c763d50fc3fa6f73b274abf8e78700"},
    {u"Item List", u"94fccdbbf6594555f4e79b9889e93816deb25b0f86b073e78064b216ec4f45aa"},
    {u"Item List", u"eef4afd4f3475af4cff238094cf1797b5250809bea7ede91c21f1b0892f089b1"},
    {u"ItemLabel", u"10b21e1e2b1ce45d7e46cbe715e6fe64e966a02454a71bb144fd760417a2d780"},
    {u"ItemLabel", u"454030fe3f461ee6911f95ccddbfbfbbe1edc9dbc84eed516d0784eb54524d42"},
    {u"Location List", u"31ed2e181fc88b6655312df865118c0842b5e2946bfbf863bd47da1c3aa383be"},
    {u"Location List", u"ac639c0ce2cba377792b084d232f8c2d807070c3251c7b3f92a69f0608781270"},
    {u"Location List", u"cf5eadd2a747f43bfef961d35669381926a73bd9d6e8a0088e9a9ca8db9233f4"},
    {u"MissingList", u"04b546638cfd5b1fdf483c9246e2c67b65e826c129e25958256e07d363b3bb00"},
    {u"MissingList", u"4edca311434d9f2f1ed62798d32d815cfda0a49468ee67e15b70b290fc2fd201"},
    {u"MissingList2", u"591e2a81ea866897ea82ac1a0aeff1d22fe7e76ca0b67144ec53dc434f4164ae"},
    {u"MissingList2", u"d4189a33b3bc751681ce3d6e587698061bdb5450cc390cbe702034d984e62f6a"},
    {u"Popular Reports/Current Loans", u"04d0b837d25a5d1986b8a29a99053276436e28ed25733027724cdbadda4a9603"},
    {u"Popular Reports/Item List", u"c2325172b8be482a60b64c924a3e883b0d4eb22963ff22ce7e3a1a3136210ad4"},
    {u"Popular Reports/Items Out", u"f7aba6a1b5625c6f050479e27a650a82479b86d549f7a94d743ca957f232e09e"},
    {u"Popular Reports/Reorder Levels", u"6d6570c162c6e0629c47ebbd6d0326e8562508c16af91d94deb17dbe6b6b6cfb"},
    {u"Popular Reports/Show Overdue Items", u"250bfcd17115d08bbd0228f4763c9e252948219efdce799da850fb1cb914dc1b"},
    {u"Popular Reports/User List", u"0f7624be79ea5cef27f62b4193da215f99a6fac32271846d472eef121d7fbd7a"},
    {u"Reorder Levels", u"27fc2f1500f2808c37e4d9b8a35a233e9c41f7b13c13d94cc4f5713e9c140703"},
    {u"Reorder Levels", u"50c33d8796ad166409c1f81c344906c3be80b04a3f5734fb31f7111a56a5733f"},
    {u"Shipping Receipt", u"68fd2254fd3e73d012a9cb20fbfb58e0c48a4ec3c6e4e01b656752ce20a1cee1"},
    {u"Shipping Receipt", u"7d4d6d43b5ffae33af860d0944b8453057d1e7f36ce5eda551749c95a35b17d1"},
    {u"Shipping Receipt", u"88c7c115bedd7fb1165e7ce8cb5e1028ae8143332d40f7465c7db3ae412f3f1f"},
    {u"Show Overdue Items", u"2433c9e53caad8fec4529f992bebda0e7bc3a3ddb2c0ddbd4655722e404d994d"},
    {u"Show Overdue Items", u"b901d284d39c8cde5162aac1923d073f6396ef289d16c166a5e2b04dd40975ae"},
    {u"User List", u"4d02e3d1d889c71aa2ad0360b96b457b108d0d477798888074a16a67d4a387b0"},
    {u"User List", u"e9ccfda80a1681d249b5cd0ab682525fa0ef841687e3ae7b7e3f86ab04a06d9d"},
};

}  // namespace

// kVersions is local to this file, so other code reaches the rows through this view. The span
// copies nothing and takes its length from the array, so a new row needs no count changed, and the
// array lasts as long as the program, so the span stays valid wherever it is kept. The update
// reads its rows from ShippedLayouts::versions and does not call this function, so a caller can
// hand it another list. It searches the rows one after another, so their order has no effect on
// the result.
std::span<const ShippedLayoutVersion> shippedLayoutVersions() { return kVersions; }

}  // namespace ambrel::parselabels
