/*
 * Decides whether a path is vendored in two steps: its last component is looked up in a hash set
 * of plain names, and on a miss the whole path goes to a compiled gitignore list. The constructor
 * splits each built-in text into those two halves once, and the queries then only read them. Since
 * the set is asked first and keeps no order, a later "!" pattern could not re-include a plain
 * name, so the lists must not rely on one.
 */
#include "filesearch/Brix.VendoredPaths.h"

namespace Brix {

namespace {

// Splits a list into its plain names (no "/" but a trailing one, no wildcard, escape,
// comment or negation) and the text of the other patterns.
std::string SplitPlainNames(std::string_view list, std::unordered_set<std::string>& names) {
  // Keeps the other lines unchanged and in their order, because the last matching pattern decides.
  std::string rest;
  while (!list.empty()) {
    const std::size_t end = list.find('\n');
    std::string_view line = list.substr(0, end);
    // A last line without a newline makes find return npos: line has then taken the whole
    // remainder, and the empty list ends the loop.
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    std::string_view name = line;
    // The slash that limits a pattern to directories is lost for a plain name, so the caller must
    // keep directory and file names in separate sets.
    if (name.ends_with('/')) name.remove_suffix(1);
    // A slash still left ties the pattern to a place: "node_modules/" becomes the name
    // "node_modules", while "/deps/" leaves "/deps" and stays a pattern. A name ending in a space
    // stays one too, as the gitignore rules for trailing spaces apply to it.
    if (!name.empty() && name.find_first_of("/*?[\\#!") == std::string_view::npos && name.back() != ' ') {
      names.emplace(name);
    } else {
      rest.append(line).push_back('\n');
    }
  }
  return rest;
}

std::string_view LastComponent(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The sets are filled while the pattern members are initialized, so the header must go on
// declaring dirNames_ and fileNames_ before them.
TVendoredPaths::TVendoredPaths()
    : dirPatterns_(std::make_unique<TGitIgnoreList>(SplitPlainNames(VendoredDirPatterns(), dirNames_), "")),
      filePatterns_(std::make_unique<TGitIgnoreList>(SplitPlainNames(VendoredFilePatterns(), fileNames_), "")) {}

// The set sees only the last component: "src/vendor" is found by "vendor", but "vendor/lib" is
// looked up as "lib". A caller must therefore stop at a matching directory to leave out what lies
// below it.
bool TVendoredPaths::IsVendoredDir(std::string_view path) const {
  return dirNames_.contains(std::string(LastComponent(path))) || dirPatterns_->Verdict(path, true).value_or(false);
}

// "tools/gradlew" is found in the set; "web/jquery-3.js" is not, and matches "jquery*.js" instead.
// No verdict counts as not vendored.
bool TVendoredPaths::IsVendoredFile(std::string_view path) const {
  return fileNames_.contains(std::string(LastComponent(path))) || filePatterns_->Verdict(path, false).value_or(false);
}

// A name alone matches at any depth; a leading "/" anchors at the root; "**/a/b/" is the
// two directories at any depth.
std::string_view VendoredDirPatterns() {
  return R"(# Package managers and their caches
node_modules/
bower_components/
jspm_packages/
.yarn/releases/
.yarn/plugins/
.yarn/sdks/
.yarn/versions/
.yarn/unplugged/
_esy/
Godeps/_workspace/
**/[Pp]ackages/*.[0-9]*/
Carthage/
Pods/
flow-typed/
cache/
/[Dd]ependencies/
/deps/
/debian/
/rebar/
env/
# Copied libraries
vendor/
vendors/
[Vv]endor/
[Ee]xtern/
[Ee]xternal/
[Ee]xternals/
*3rd[Pp]arty/
*3rd-[Pp]arty/
*3rd_[Pp]arty/
*[Tt]hird[Pp]arty/
*[Tt]hird-[Pp]arty/
*[Tt]hird_[Pp]arty/
dist/
bootstrap-datepicker/
ace-builds/
MathJax/
font-awesome/
fontawesome/
select2/
[Bb]ourbon/
extjs/
tiny_mce/
**/[Cc]ode[Mm]irror/lib/
**/[Cc]ode[Mm]irror/mode/
**/[Cc]ode[Mm]irror/theme/
**/[Cc]ode[Mm]irror/addon/
**/[Cc]ode[Mm]irror/keymap/
**/[Cc]ode[Mm]irror/demo/
Sparkle/
Crashlytics.framework/
Fabric.framework/
BuddyBuildSDK.framework/
Realm.framework/
RealmSwift.framework/
*.xctemplate/
*.imageset/
puphpet/
.google_apis/
admin_media/
# Test data and generated documentation trees
testdata/
**/[Tt]est/fixtures/
**/[Tt]ests/fixtures/
**/[Ss]pec/fixtures/
**/[Ss]pecs/fixtures/
vignettes/
**/inst/extdata/
**/doc/_build/
**/doc/build/
**/docs/_build/
**/docs/build/
**/doc/_static/
**/doc/static/
**/docs/_static/
**/docs/static/
**/doc/_themes/
**/doc/_theme/
**/docs/_themes/
**/docs/_theme/
**/doc/themes/
**/docs/themes/
**/doc/_templates/
**/docs/_templates/
**/doc/templates/
**/docs/templates/
# Tool wrappers and editor settings kept in the tree
gradle/wrapper/
.mvn/wrapper/
.vscode/
.github/
)";
}

std::string_view VendoredFilePatterns() {
  // No pattern here holds a slash, so each is tried on the file's name at any depth: "*.d.ts"
  // matches "src/types/index.d.ts".
  return R"(# Minified and bundled code
*.min.js
*.min.css
*-min.js
*-min.css
*-vsdoc.js
*.intellisense.js
*import.css
*import.less
*import.scss
*import.styl
# Build-system scripts that come with a tool
configure
config.guess
config.sub
aclocal.m4
libtool.m4
ltoptions.m4
ltsugar.m4
ltversion.m4
lt~obsolete.m4
dotnet-install.ps1
dotnet-install.sh
cpplint.py
erlang.mk
.indent.pro
run.n
fabfile.py
waf
gradlew
gradlew.bat
mvnw
mvnw.cmd
activator
activator.bat
proguard.pro
proguard-rules.pro
Vagrantfile
Jenkinsfile
.gitpod.Dockerfile
.osx
.DS_Store
.sublime-project
.sublime-workspace
.gitattributes
.gitignore
.gitmodules
# Type declarations published with packages
*.d.ts
# Libraries copied in by name
bootstrap*.js
bootstrap*.css
bootstrap*.less
bootstrap*.scss
bootstrap*.styl
custom.bootstrap*
font-awesome.css
font-awesome.less
font-awesome.scss
font-awesome.styl
fontawesome.css
foundation.css
foundation.less
foundation.scss
foundation.styl
foundation*.js
normalize.css
normalize.less
normalize.scss
normalize.styl
skeleton.css
skeleton.less
skeleton.scss
skeleton.styl
animate.css
animate.less
animate.scss
animate.styl
materialize.css
materialize.scss
materialize.js
bulma.css
bulma.sass
bulma.scss
jquery*.js
jquery-ui*.css
jquery.fancybox.css
fuelux.js
bootbox.js
pdf.worker.js
slick.*.js
Leaflet.Coordinates-*.src.js
leaflet.draw-src.js
leaflet.draw.css
Control.FullScreen.css
Control.FullScreen.js
leaflet.spin.js
wicket-leaflet.js
prototype*.js
effects.js
controls.js
dragdrop.js
mootools*.js
dojo.js
MochiKit.js
yahoo-*.js
yui*.js
ckeditor.js
tiny_mce*.js
fontello*.css
Chart.js
shBrush*.js
shCore.js
shLegacy.js
angular*.js
d3*.js
react.js
react-*.js
modernizr-*.js
modernizr.custom.*.js
knockout-*.js
[Mm]icrosoft[Aa]jax*.js
[Mm]icrosoft[Mm]vc[Aa]jax*.js
[Mm]icrosoft[Mm]vc[Vv]alidation*.js
html5shiv.js
cordova*.js
octicons.css
sprockets-octicons.scss
)";
}

}  // namespace Brix
