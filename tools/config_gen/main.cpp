// Turns the configuration in config/, the pages in ui/ and the icons into the C++
// constants of the program: configuration, access table and asset table.
//
// config_gen --source DIR --out DIR --project-version V [--set NAME=VALUE]...

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "access_table.hpp"
#include "assets.hpp"
#include "cpp_writer.hpp"
#include "settings.hpp"
#include "sources.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Options {
  fs::path source;
  fs::path out;
  std::string project_version;
  config_gen::Settings settings;
};

Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (i + 1 >= argc) throw std::runtime_error("missing value after " + argument);
    const std::string value = argv[++i];
    if (argument == "--source") {
      options.source = value;
    } else if (argument == "--out") {
      options.out = value;
    } else if (argument == "--project-version") {
      options.project_version = value;
    } else if (argument == "--set") {
      const auto equals = value.find('=');
      if (equals == std::string::npos) throw std::runtime_error("--set needs NAME=VALUE");
      options.settings[value.substr(0, equals)] = value.substr(equals + 1);
    } else {
      throw std::runtime_error("unknown option " + argument);
    }
  }
  if (options.source.empty() || options.out.empty() || options.project_version.empty()) {
    throw std::runtime_error("--source, --out and --project-version are required");
  }
  return options;
}

json read_json(const fs::path& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  try {
    return json::parse(file);
  } catch (const json::exception& error) {
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

std::string setting(const config_gen::Settings& settings, const std::string& name) {
  const auto found = settings.find(name);
  if (found == settings.end()) throw std::runtime_error("setting " + name + " is missing");
  return found->second;
}

void check_updater(const json& updater) {
  std::set<std::string> keys;
  for (const auto& [key, value] : updater.items()) keys.insert(key);
  if (keys != std::set<std::string>{"endpoints", "pubkey"}) {
    throw std::runtime_error("the updater settings hold exactly \"endpoints\" and \"pubkey\"");
  }
  const auto& endpoints = updater.at("endpoints");
  if (endpoints.size() != 1 || !endpoints[0].get<std::string>().starts_with("https://")) {
    throw std::runtime_error("the updater has exactly one https manifest address");
  }
}

void check_windows(const json& windows, const std::vector<config_gen::Asset>& assets) {
  std::set<std::string> labels;
  for (const auto& window : windows) {
    const auto label = window.at("label").get<std::string>();
    if (!labels.insert(label).second) throw std::runtime_error("window \"" + label + "\" twice");
    const auto& url = window.at("url");
    if (url.contains("own")) {
      const std::string key = std::string("/").append(url.at("own").get<std::string>());
      bool found = false;
      for (const auto& asset : assets) found = found || asset.key == key;
      if (!found) throw std::runtime_error("window \"" + label + "\" shows missing page " + key);
    }
  }
}

std::vector<json> enabled_capabilities(const fs::path& folder, const json& enabled) {
  std::vector<json> all;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".json") all.push_back(read_json(entry.path()));
  }
  std::vector<json> capabilities;
  for (const auto& identifier : enabled) {
    bool found = false;
    for (const auto& capability : all) {
      if (capability.at("identifier") == identifier) {
        capabilities.push_back(capability);
        found = true;
      }
    }
    if (!found) throw std::runtime_error("enabled capability " + identifier.dump() + " missing");
  }
  return capabilities;
}

int png_width(const std::vector<std::uint8_t>& png) {
  constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin())) {
    throw std::runtime_error("icon is no PNG file");
  }
  return (png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19];
}

std::vector<config_gen::Icon> png_icons(const fs::path& source, const json& files) {
  std::vector<config_gen::Icon> icons;
  for (const auto& file : files) {
    const fs::path path = source / file.get<std::string>();
    if (path.extension() != ".png") continue;
    auto png = config_gen::read_file(path);
    icons.push_back({png_width(png), std::move(png)});
  }
  std::sort(icons.begin(), icons.end(),
            [](const auto& a, const auto& b) { return a.size < b.size; });
  return icons;
}

void run(const Options& options) {
  const auto config_dir = options.source / "config";
  auto settings = options.settings;

  const auto host = setting(settings, "ZEPRA_PANEL_HOST");
  config_gen::check_panel_host(host);
  config_gen::check_app_identifier(setting(settings, "ZEPRA_APP_IDENTIFIER"));
  settings["ZEPRA_UPDATE_PUBKEY"] = config_gen::update_pubkey(
      setting(settings, "ZEPRA_UPDATE_PUBKEY"), config_dir / "update-pubkey.pub");

  auto app = read_json(config_dir / "app.json");
  const auto version = app.at("version").get<std::string>();
  if (version != options.project_version || app.at("package").at("version") != version) {
    throw std::runtime_error("config/app.json version " + version +
                             " differs from the project version " + options.project_version);
  }
  settings["ZEPRA_APP_VERSION"] = version;
  config_gen::fill_placeholders(app, settings);
  check_updater(app.at("facilities").at("updater"));

  const auto frontend =
      (config_dir / app.at("build").at("frontend_dist").get<std::string>()).lexically_normal();
  const auto assets = config_gen::collect_assets(frontend);
  check_windows(app.at("app").at("windows"), assets);

  config_gen::Manifests manifests{read_json(config_dir / "permissions" / "core.json"),
                                  read_json(config_dir / "permissions" / "facilities.json"),
                                  read_json(config_dir / "permissions" / "app-acl.json")};
  if (manifests.app_acl.at("manifest") != "__app-acl__") {
    throw std::runtime_error("the program's permission manifest is named \"__app-acl__\"");
  }
  auto capabilities = enabled_capabilities(config_dir / "capabilities",
                                           app.at("app").at("security").at("capabilities"));
  for (auto& capability : capabilities) config_gen::fill_placeholders(capability, settings);
  const auto table = config_gen::build_access_table(manifests, capabilities);

  config_gen::ResolvedConfig resolved{app, host};

  const auto icons = png_icons(options.source, app.at("bundle").at("icons"));
  if (icons.empty()) throw std::runtime_error("no PNG icon among the bundle's icons");

  config_gen::write_if_changed(options.out / "built_in_config.cpp",
                               config_gen::config_source(resolved));
  config_gen::write_if_changed(options.out / "built_in_access_table.cpp",
                               config_gen::access_table_source(table));
  config_gen::write_if_changed(options.out / "built_in_assets.cpp",
                               config_gen::assets_source(assets, icons));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    run(parse_options(argc, argv));
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << "config_gen: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
