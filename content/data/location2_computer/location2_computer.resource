<?xml version="1.0" encoding="UTF-8"?>
<!-- The computer up close: its screen asks for the password; once it is
     found the screen greets the player. Its close button "border/close", or
     a click beside it, closes the close-up. -->
<resources>
	<resource name="location2_computer" type="scene_resource">
		<geometry name="inside" model="location2_computer" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="screen" model="computer_screen" tooltip="true" local="0.54 0 0 0 0.54 0 0 0 1 297 257 20"/>
		<geometry name="granted" model="computer_granted" ignore="true" visible="0" local="0.8 0 0 0 0.8 0 0 0 1 312 430 15"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 772 564 10"/>
		</object>
	</resource>
</resources>
