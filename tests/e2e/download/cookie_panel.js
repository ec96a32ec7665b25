// Reports the cookies this page sees, as a panel checks its login.
fetch('/report', {
  method: 'POST',
  headers: { 'Content-Type': 'application/json' },
  body: JSON.stringify({ cookie: document.cookie }),
});
