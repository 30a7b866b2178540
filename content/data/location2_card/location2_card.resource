<?xml version="1.0" encoding="UTF-8"?>
<!-- The archive's index card up close, left by the card index once searched:
     it bears the archive box's code. Its close button "border/close",
     or a click beside it, closes the close-up. -->
<resources>
	<resource name="location2_card" type="scene_resource">
		<geometry name="inside" model="location2_card_large" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 232 224 30"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 720 472 10"/>
		</object>
	</resource>
</resources>
