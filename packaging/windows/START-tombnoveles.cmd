@echo off
rem Runs tombnoveles.exe in this window and then waits for a key, so that
rem a double click leaves the results on screen; ends with the program's
rem exit status. tombnoveles.exe itself ends at once, as scripts expect.
"%~dp0tombnoveles.exe" %*
set status=%ERRORLEVEL%
pause
exit /b %status%
