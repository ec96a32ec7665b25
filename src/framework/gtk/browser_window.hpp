#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/gtk/gobject_ptr.hpp"
#include "framework/window.hpp"
#include "support/result.hpp"

namespace zepra::fw::gtk {

// What a window reports to the backend, on the loop thread.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // True when the close is vetoed.
  virtual bool close_requested(const std::string& label) = 0;
  virtual void focus_changed(const std::string& label, bool focused) = 0;
  // True when the message was one of the bridge's.
  virtual bool page_message(const std::string& label, WebKitUserMessage* message) = 0;
  // True when a click on `url` in the page at `page_url` was taken from the
  // page for the URL opener; the page then does not navigate.
  virtual bool external_link(const std::string& label, const std::string& page_url,
                             const std::string& url) = 0;
  // The main frame committed a new document (navigation, reload).
  virtual void document_changed(const std::string& label) = 0;
};

// One top-level window holding one web view, made from a window definition.
class BrowserWindow {
 public:
  // With `related`, the new view shares that view's web process instead of
  // starting one of its own.
  BrowserWindow(const WindowConfig& config, WebKitWebContext* context, WindowEvents& events,
                WebKitWebView* related = nullptr);
  ~BrowserWindow();
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

  const std::string& label() const { return label_; }
  void show();
  void hide();
  void unminimize();
  void focus();
  void toggle_maximize();
  bool visible() const;
  // As the window manager last reported it.
  bool maximized() const;
  WebKitWebView* view() const { return view_; }
  // Fire and forget, in the main frame of the current page.
  void evaluate(const std::string& script);
  // The main frame's address now, as the engine reports it.
  std::string uri() const;
  // One message to the web-process extension of the current page.
  void send_to_page(const char* name, const std::string& text);

 private:
  void apply_window_functions(const WindowConfig& config);
  static gboolean decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                WebKitPolicyDecisionType type, gpointer self);

  std::string label_;
  WindowEvents& events_;
  GObjectPtr<GtkWidget> window_;
  WebKitWebView* view_ = nullptr;  // owned by window_
  std::vector<SignalConnection> connections_;
};

}  // namespace zepra::fw::gtk
